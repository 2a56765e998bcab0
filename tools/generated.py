"""The write-or-check step every generator of tools/ ends with.

    run("scenegen", "python3 tools/scenegen/scenegen.py", build_all, ROOT)

`build_all()` returns relative path -> file text. Without --check, files whose text differs
are written (and named); with --check nothing is written and the stale ones are listed,
exit status 1. --out DIR writes below DIR instead of the repository.
"""
import argparse
import pathlib


def run(name, command, build_all, root):
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--out", default=str(root))
    a = ap.parse_args()
    out = pathlib.Path(a.out)
    stale = []
    for rel, content in build_all().items():
        path = out / rel
        if a.check:
            if not path.exists() or path.read_text() != content:
                stale.append(rel)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.exists() or path.read_text() != content:
            path.write_text(content)
            print(name + ": wrote", rel)
    if stale:
        print("%s: out of date (run %s):" % (name, command), *stale, sep="\n  ")
        return 1
    return 0
