// AdRequest: what a load asks for. House advertisements take no targeting, so the
// default request is all there is; it exists so call sites keep the usual shape.
#pragma once

namespace dj {

struct AdRequest {};

}  // namespace dj
