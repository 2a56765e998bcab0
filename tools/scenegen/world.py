"""The free-map kind ("map"): a road network with AI traffic, built around the free ride's
interface (the player's spawn with the selected vehicle, the DJ show and music, the driving
controls, the minimap and a taxi ride to a few destinations).

A description (tools/scenegen/desc/Free.json):

    {"scene": "Free", "kind": "map", "style": "town", "title": "TOWN", "look": "Day",
     "traffic": 50, "spacing": 110, "grid": [4, 4]}

Styles: "town" (a grid of streets with traffic lights at every crossing), "city" (a ring
road round towers with spokes to a central square), "mountain" (a loop of road climbing in
hairpins above the drops, with a short cut over the pass), "stunt" (a ring road round a
park of ramps). Every road has a lane each way (drive on the right). Each lane is a chain of
checkpoints; a lane's last checkpoint, at the stop line, leads to the first checkpoint of
every lane leaving the junction (no U-turns where there is another way). Junctions of three
or more roads get a stop zone on each approach and a traffic-light cycle over them.
"""
import math

import levels
from levels import box, kit_box, num, r3, visual
from ui import *  # noqa: F401,F403

ROAD_W = 10.0          # m, two lanes
LANE = 2.5             # m, lane centre from the road's centre line
JUNCTION = ROAD_W      # m, the square where roads cross
ENTRY = 9.0            # m from a junction's centre to a lane's first checkpoint
STOP_LINE = 7.5        # m from a junction's centre to a lane's last checkpoint
CP_GAP = 32.0          # m, most between checkpoints along a lane
CP_MIN_GAP = 6.0       # m, least: a car (4.2 m) must leave one checkpoint's volume before the next
SPEED_CRUISE, SPEED_TURN = 40, 20  # km/h after and before a junction
# The light cycle: green at least LIGHT_WAIT s, held while cars are in the zone but no longer
# than LIGHT_MAX_GREEN s, then all red for LIGHT_CLEARANCE s while the junction empties.
LIGHT_WAIT, LIGHT_MAX_GREEN, LIGHT_CLEARANCE = 5, 12, 3
JOINT = 0.25           # m, how far a road piece runs past its end point on a straight
CAR_TEMPLATES = ["@templates/Traffic/TrafficCar", "@templates/Traffic/TrafficCar_Blue",
                 "@templates/Traffic/TrafficCar_Green", "@templates/Traffic/TrafficCar_Red",
                 "@templates/Traffic/TrafficCar_Grey"]
VEHICLE_LAYER = "ZVK_Vehicle"


def mat(name, colour=None, tile=None):
    q = []
    if colour:
        q.append("color=" + colour)
    if tile:
        q.append("tile=%s" % num(tile))
    return "@generated/materials/" + name + ("?" + "&".join(q) if q else "")


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def right_of(dx, dz):
    n = math.hypot(dx, dz) or 1.0
    return dz / n, -dx / n


class Network:
    """Junctions (nodes) joined by two-way or one-way roads (polylines of (x, y, z) from one
    node's centre to the other's); emits road boxes, lane checkpoints, stop zones, traffic
    lights and spawners under one "Traffic" root and the road pieces under "Roads"."""

    def __init__(self, night=False):
        self.nodes = []      # (x, y, z)
        self.roads = []      # (a, b, points, two_way)
        self.night = night
        self.roads_out = []  # scene objects of the road surfaces
        self.lanes = []      # dicts: road, a, b, points, cps (names)
        self.checkpoints = {}  # name → object
        self.order = []
        self.traffic_objs = []
        self.no_traffic = set()

    def node(self, x, z, y=0.0):
        self.nodes.append((x, y, z))
        return len(self.nodes) - 1

    def road(self, a, b, via=(), two_way=True, smooth=0, traffic=True, level=0.0):
        """A road from node a to node b through `via`; `smooth` rounds its corners (passes
        of corner cutting; each pass halves the corners' chords). Traffic never turns into a
        road with `traffic` off (the taxi rank); cars on it still drive out of it. `level`
        (m) keeps a hilly road flat for that far out of each junction and on each side of
        every bend, so it climbs only where it runs straight (see `levelled`)."""
        pts = [self.nodes[a]] + [tuple(p) for p in via] + [self.nodes[b]]
        if level > 0:
            pts = self.levelled(pts, level)
        for _ in range(smooth):
            out = [pts[0]]
            for p, q in zip(pts, pts[1:]):
                out.append(tuple(p[i] * 0.75 + q[i] * 0.25 for i in range(3)))
                out.append(tuple(p[i] * 0.25 + q[i] * 0.75 for i in range(3)))
            out.append(pts[-1])
            pts = out
        if smooth > 2:
            pts = self.simplified(self.graded(pts))
        self.roads.append((a, b, pts, two_way))
        if not traffic:
            self.no_traffic.add(len(self.roads) - 1)

    def degree(self, n):
        return sum(1 for a, b, _, _ in self.roads if n in (a, b))

    # -- geometry ---------------------------------------------------------------------------
    @staticmethod
    def levelled(pts, span):
        """The polyline with a point `span` metres along its first and last legs at the height
        of its ends: a road rising straight out of a flat junction square would start with a
        step up from it (the square's top is level, the road's first piece already climbs)."""
        (x0, _, z0), (x1, _, z1) = pts[0], pts[1]
        (x8, _, z8), (x9, _, z9) = pts[-2], pts[-1]
        t0 = min(span / (math.hypot(x1 - x0, z1 - z0) or 1), 0.4)
        t9 = min(span / (math.hypot(x9 - x8, z9 - z8) or 1), 0.4)
        return ([pts[0], (x0 + (x1 - x0) * t0, pts[0][1], z0 + (z1 - z0) * t0)] + pts[1:-1] +
                [(x9 + (x8 - x9) * t9, pts[-1][1], z9 + (z8 - z9) * t9), pts[-1]])

    @staticmethod
    def graded(pts, bend=0.5):
        """Heights spread again along each climbing stretch of a smoothed polyline, by the
        length actually driven, bends counting `bend` of their length. Corner cutting keeps
        each height where the corner's share of the polygon put it, and a hairpin's curve is
        much shorter than the polygon's way round its apex: the hairpins came out twice as
        steep as the legs (17 % on the inside lane, where traffic stalled at full lock)."""
        def turn(i):
            if i <= 0 or i >= len(pts) - 1:
                return 0.0
            (x0, _, z0), (x1, _, z1), (x2, _, z2) = pts[i - 1], pts[i], pts[i + 1]
            a = math.atan2(x2 - x1, z2 - z1) - math.atan2(x1 - x0, z1 - z0)
            return abs((a + math.pi) % (2 * math.pi) - math.pi)
        out = [list(p) for p in pts]
        i = 0
        while i < len(pts) - 1:
            if abs(pts[i + 1][1] - pts[i][1]) < 1e-6:
                i += 1
                continue
            j = i + 1  # the stretch i..j climbs (or falls) all the way
            while j < len(pts) - 1 and abs(pts[j + 1][1] - pts[j][1]) >= 1e-6:
                j += 1
            w = [0.0]
            for k in range(i, j):
                seg = math.dist((pts[k][0], pts[k][2]), (pts[k + 1][0], pts[k + 1][2]))
                curved = (turn(k) + turn(k + 1)) / 2 > math.radians(2.0) * max(seg, 1e-6) / 2
                w.append(w[-1] + seg * (bend if curved else 1.0))
            for k in range(i + 1, j):
                out[k][1] = pts[i][1] + (pts[j][1] - pts[i][1]) * w[k - i] / w[-1]
            i = j
        return [tuple(p) for p in out]

    @staticmethod
    def simplified(pts, turn=8.0, climb=1.0, longest=30.0):
        """A finely smoothed polyline with the points it does not need dropped: a piece runs
        on until its direction has turned `turn` degrees, its slope changed `climb` degrees,
        or it is `longest` metres long. Every piece is a box and a renderer; the bends keep
        small steps between pieces (a box's level top meets its turned, climbing neighbour
        a few centimetres off), the straights few pieces."""
        def heading(p, q):
            return math.degrees(math.atan2(q[0] - p[0], q[2] - p[2])), math.degrees(
                math.atan2(q[1] - p[1], math.hypot(q[0] - p[0], q[2] - p[2])))
        out = [pts[0]]
        first = heading(pts[0], pts[1])  # the direction of the piece being built
        for i in range(1, len(pts) - 1):
            y1, s1 = heading(pts[i], pts[i + 1])
            if (abs((y1 - first[0] + 180) % 360 - 180) > turn or abs(s1 - first[1]) > climb
                    or math.dist(out[-1], pts[i + 1]) > longest):
                out.append(pts[i])
                first = (y1, s1)
        out.append(pts[-1])
        return out

    @staticmethod
    def trim(pts, start, end):
        """The polyline without its first `start` and last `end` metres."""
        def cut(points, d):
            out = list(points)
            while len(out) > 1:
                (x0, y0, z0), (x1, y1, z1) = out[0], out[1]
                seg = math.dist((x0, y0, z0), (x1, y1, z1))
                if seg > d:
                    t = d / seg
                    out[0] = (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, z0 + (z1 - z0) * t)
                    return out
                d -= seg
                out.pop(0)
            return out
        p = cut(pts, start)
        return list(reversed(cut(list(reversed(p)), end)))

    @staticmethod
    def offset(pts, side):
        """The polyline moved `side` metres to its right (left when negative)."""
        out = []
        for i, p in enumerate(pts):
            a = pts[max(i - 1, 0)]
            b = pts[min(i + 1, len(pts) - 1)]
            rx, rz = right_of(b[0] - a[0], b[2] - a[2])
            out.append((p[0] + rx * side, p[1], p[2] + rz * side))
        return out

    @staticmethod
    def thinned(pts, gap):
        """The points without those closer than `gap` to the one kept before (the ends stay).
        A checkpoint reacts to a car entering its volume while driving to it: one the car's
        body already overlaps when it gets there never hands it on."""
        out = [pts[0]]
        for p in pts[1:-1]:
            if math.dist(p, out[-1]) >= gap:
                out.append(p)
        if len(out) > 1 and math.dist(out[-1], pts[-1]) < gap:
            out.pop()
        return out + [pts[-1]]

    @staticmethod
    def resample(pts, gap):
        """Points along the polyline at most `gap` apart, keeping its corners."""
        out = [pts[0]]
        for p, q in zip(pts, pts[1:]):
            seg = math.dist(p, q)
            n = max(1, int(math.ceil(seg / gap)))
            for k in range(1, n + 1):
                t = k / n
                out.append(tuple(p[i] + (q[i] - p[i]) * t for i in range(3)))
        return out

    @staticmethod
    def overlap(pts, i):
        """How far the road pieces meeting at pts[i] run past it: enough to close the gap a
        bend opens at its outer edge, and no more (a piece that runs on past a change of slope
        stands above its neighbour)."""
        if i <= 0 or i >= len(pts) - 1:
            return JOINT
        (x0, _, z0), (x1, _, z1), (x2, _, z2) = pts[i - 1], pts[i], pts[i + 1]
        a = math.atan2(x2 - x1, z2 - z1) - math.atan2(x1 - x0, z1 - z0)
        a = abs((a + math.pi) % (2 * math.pi) - math.pi)
        return JOINT + ROAD_W / 2 * math.tan(min(a, math.radians(80)) / 2)

    def surfaces(self, embank=False, kerbs=True):
        """Road boxes along every polyline (each running past its ends by what its bends
        need, see `overlap`) and a square at every junction; `embank` adds piers under raised
        road."""
        objs = []
        for r, (a, b, pts, _) in enumerate(self.roads):
            # From junction edge to junction edge: the square covers the crossing, and the
            # kerbs stop where the other road begins.
            pts = self.trim(pts, JUNCTION / 2 + 1 if self.degree(a) > 1 else 0, JUNCTION / 2 + 1 if self.degree(b) > 1 else 0)
            pts = [p for i, p in enumerate(pts) if i == 0 or math.dist((p[0], p[2]), (pts[i - 1][0], pts[i - 1][2])) >= 0.5]
            for k, (p, q) in enumerate(zip(pts, pts[1:])):
                dx, dy, dz = q[0] - p[0], q[1] - p[1], q[2] - p[2]
                flat = math.hypot(dx, dz)
                pitch = -math.degrees(math.atan2(dy, flat))
                e0, e1 = self.overlap(pts, k), self.overlap(pts, k + 1)
                length = math.hypot(flat, dy)
                run = length + e0 + e1
                shift = (e1 - e0) / 2 / length
                cx, cy, cz = ((p[0] + q[0]) / 2 + dx * shift, (p[1] + q[1]) / 2 + dy * shift, (p[2] + q[2]) / 2 + dz * shift)
                objs.append(box("Road %d.%d" % (r, k), (cx, cy - 0.5, cz), (ROAD_W, 1, run), (pitch, yaw_of(dx, dz), 0),
                                mat("AsphaltLane"), "Asphalt", kerbs=levels.KERB[k % 2] if kerbs else None))
                low = min(p[1], q[1])
                if embank and low > 1.5 and k % 3 == 0:
                    # A rock pier under raised road: for the eye only (no collider), so it
                    # never walls off a lane passing below near a hairpin.
                    objs.append(visual("Pier %d.%d" % (r, k), kit_box((2.2, low, 2.2)), mat("Concrete", "8C8276", 4),
                                       (cx, low / 2 - 1, cz), (0, yaw_of(dx, dz), 0)))
        for n, (x, y, z) in enumerate(self.nodes):
            if self.degree(n) == 0:
                continue
            objs.append(box("Junction %d" % n, (x, y - 0.49, z), (JUNCTION + 2, 1, JUNCTION + 2), (0, self.node_yaw(n), 0),
                            mat("Asphalt"), "Asphalt"))
        self.roads_out = objs
        return objs

    def node_yaw(self, n):
        for a, b, pts, _ in self.roads:
            if a == n:
                return yaw_of(pts[1][0] - pts[0][0], pts[1][2] - pts[0][2])
            if b == n:
                return yaw_of(pts[-1][0] - pts[-2][0], pts[-1][2] - pts[-2][2])
        return 0.0

    # -- lanes and checkpoints --------------------------------------------------------------
    def build_lanes(self):
        for r, (a, b, pts, two_way) in enumerate(self.roads):
            dirs = [(a, b, pts, "F")] + ([(b, a, list(reversed(pts)), "B")] if two_way else [])
            side = LANE if two_way else 0.0
            for start, end, p, tag in dirs:
                ds = ENTRY if self.degree(start) > 1 else 0.0
                de = STOP_LINE if self.degree(end) > 1 else 0.0
                lane = self.offset(self.trim(p, ds, de), side)
                lane = self.thinned(self.resample(lane, CP_GAP), CP_MIN_GAP)
                names = ["CP %d%s %d" % (r, tag, k) for k in range(len(lane))]
                self.lanes.append({"road": r, "a": start, "b": end, "points": lane, "cps": names})

    def wire(self):
        """Checkpoint objects with their successors, speed limits and the junction approaches."""
        cps = {}
        for li, lane in enumerate(self.lanes):
            n = len(lane["points"])
            for k, name in enumerate(lane["cps"]):
                p = lane["points"][k]
                q = lane["points"][min(k + 1, n - 1)] if k + 1 < n else p
                prev = lane["points"][k - 1] if k > 0 else p
                d = (q[0] - prev[0], q[2] - prev[2])
                limit = SPEED_CRUISE if k == 0 else (SPEED_TURN if k == n - 1 else -1)
                nxt = [lane["cps"][k + 1]] if k + 1 < n else self.exits(li)
                cps[name] = {"pos": p, "yaw": yaw_of(*d), "limit": limit, "next": nxt}
        self.checkpoints = cps
        objs = []
        for name in sorted(cps, key=lambda s: (int(s.split()[1][:-1]), s.split()[1][-1], int(s.split()[2]))):
            c = cps[name]
            x, y, z = c["pos"]
            objs.append({"name": name, "position": r3((x, y + 1.5, z)), "rotation": [0, round(c["yaw"], 2), 0],
                         "components": [
                             {"type": "BoxCollider", "fields": {"size": [2 * LANE + 1.5, 3, 2.5], "isTrigger": True}},
                             {"type": "CheckpointScript", "fields": {
                                 "speedLimit": c["limit"], "nextCheckpoints": ["Traffic/Checkpoints/" + s for s in c["next"]]}}]})
        return objs

    def exits(self, li):
        """The first checkpoints of the lanes leaving the end of lane `li` (no U-turn unless
        it is the only way)."""
        lane = self.lanes[li]
        out = [m for m in self.lanes if m["a"] == lane["b"] and m["road"] != lane["road"]
               and m["road"] not in self.no_traffic]
        if not out:
            out = [m for m in self.lanes if m["a"] == lane["b"]]
        return [m["cps"][0] for m in out]

    def lights(self):
        """A stop zone on each approach of every junction of three or more roads, with a lamp
        on a pole at its right kerb, and the junction's light cycle."""
        objs = []
        for n in range(len(self.nodes)):
            if self.degree(n) < 3:
                continue
            stops = []
            for li, lane in enumerate(self.lanes):
                if lane["b"] != n:
                    continue
                p = lane["points"][-1]
                prev = lane["points"][-2] if len(lane["points"]) > 1 else p
                dx, dz = p[0] - prev[0], p[2] - prev[2]
                fx, fz = dx / (math.hypot(dx, dz) or 1), dz / (math.hypot(dx, dz) or 1)
                # The 10 m before the stop line (a car braking from 20 km/h stops inside it,
                # short of the crossing: shorter zones let cars halt in the junction, and
                # crossing cars then block each other), narrower than the lane, so that a
                # car leaving the junction past the lane of an approach does not touch it.
                c = (p[0] - fx * 5.0, p[1] + 1.5, p[2] - fz * 5.0)
                name = "Stop %d.%d" % (n, li)
                rx, rz = right_of(dx, dz)
                pole = {"name": "Signal", "position": [round(LANE + 2.2, 2), -1.5, 4.0], "children": [
                    visual("Pole", "@kit/cylinder?radius=0.1&height=4.4&segments=8", mat("Metal"), (0, 2.2, 0)),
                    visual("Housing", "@kit/roundedbox?size=0.45,1.0,0.35&radius=0.06", mat("Plastic", "1E1E24"), (0, 4.4, 0)),
                    visual("Lamp", "@kit/sphere?radius=0.17&rings=8&segments=12", mat("Neon", "FF2A1A"), (0, 4.4, 0.2))]}
                # IntersectionScript colours the zone's first mesh renderer: the lamp's.
                pole["children"] = [pole["children"][2], pole["children"][0], pole["children"][1]]
                objs.append({"name": name, "position": r3(c), "rotation": [0, round(yaw_of(dx, dz), 2), 0],
                             "components": [{"type": "BoxCollider", "fields": {"size": [3.0, 3, 10], "isTrigger": True}},
                                            {"type": "StopScript"}], "children": [pole]})
                stops.append("Traffic/Stops/" + name)
            self.traffic_objs.append({"name": "Junction Lights %d" % n, "components": [
                {"type": "IntersectionScript", "fields": {"stops": stops, "wait": LIGHT_WAIT, "maxGreen": LIGHT_MAX_GREEN,
                                                          "clearance": LIGHT_CLEARANCE}}]})
        return objs

    def taxi_rank(self, n, length=40):
        """A short dead-end road out of node n, away from the map's middle, for the taxi to
        wait on; returns the lane it leaves by."""
        x, y, z = self.nodes[n]
        cx = sum(p[0] for p in self.nodes) / len(self.nodes)
        cz = sum(p[2] for p in self.nodes) / len(self.nodes)
        dx, dz = x - cx, z - cz
        k = math.hypot(dx, dz) or 1.0
        rank = self.node(x + dx / k * length, z + dz / k * length, y)
        self.road(rank, n, traffic=False)
        return len(self.roads) - 1

    def spawners(self, total):
        """Spawners spread over the lanes (each at a lane's second checkpoint), together making
        `total` cars and keeping them (a lost car is replaced)."""
        lanes = [l for l in self.lanes if len(l["cps"]) >= 3 and l["road"] not in self.no_traffic]
        if not lanes or total <= 0:
            return []
        count = min(len(lanes), max(1, total // 4))
        step = len(lanes) / count
        picks = [lanes[int(i * step)] for i in range(count)]
        objs = []
        for i, lane in enumerate(picks):
            n = total // count + (1 if i < total % count else 0)
            p, q = lane["points"][0], lane["points"][1]
            mx, my, mz = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2
            objs.append({"name": "Spawner %d" % i, "position": r3((mx, my + 0.4, mz)),
                         "rotation": [0, round(yaw_of(q[0] - p[0], q[2] - p[2]), 2), 0], "components": [
                             {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [3, 2, 7], "isTrigger": True}},
                             {"type": "carspawnerscript", "fields": {
                                 "cars": CAR_TEMPLATES, "numberOfCarsToSpawn": n, "startingCheckpoint":
                                     "Traffic/Checkpoints/" + lane["cps"][1], "timeIntervalBetweenCarsInSeconds": 2,
                                 "distanceKeptMin": 2, "distanceKeptMax": 4, "recklessnessMin": -5, "recklessnessMax": 8,
                                 "respawn": True}}]})
        return objs

    def lane_pose(self, lane, t):
        """(position, yaw) at share t of a lane's length."""
        pts = lane["points"]
        i = min(int(t * (len(pts) - 1)), len(pts) - 2)
        p, q = pts[i], pts[i + 1]
        return ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2), yaw_of(q[0] - p[0], q[2] - p[2]), lane["cps"][i + 1]

    def lamps(self, every=60.0, light_every=3):
        """Lamp posts along the left kerb of every road; at night every `light_every`th one
        carries a light (lights are what a frame pays for)."""
        objs = []
        k = 0
        for r, (a, b, pts, _) in enumerate(self.roads):
            line = self.offset(self.resample(self.trim(pts, ENTRY + 4, ENTRY + 4) if len(pts) else pts, every), -(ROAD_W / 2 + 1.2))
            for p in line[1:-1] if len(line) > 2 else line[:1]:
                post = {"name": "Lamp", "position": r3((p[0], p[1], p[2])), "children": [
                    visual("Post", "@kit/cylinder?radius=0.09&height=6&segments=8", mat("Metal"), (0, 3, 0)),
                    visual("Head", "@kit/roundedbox?size=0.5,0.18,0.9&radius=0.05", mat("Neon", "FFD27A"), (0, 6.05, 0))]}
                if self.night and k % light_every == 0:
                    post["children"].append({"name": "Light", "position": [0, 5.8, 0], "components": [{"type": "Light", "fields": {
                        "type": "Point", "color": hex_color("FFD27A"), "intensity": 2.0, "range": 24}}]})
                objs.append(post)
                k += 1
        return objs

    def near_cp(self, x, z, start, slack=8.0):
        """The checkpoint by a point (a destination by a place): of those within `slack` metres
        of the nearest, the one the fewest checkpoints from `start` (the taxi's stand). The
        nearest alone may lie on the far lane of a road, reached only the long way round."""
        open_lanes = {c for l in self.lanes if l["road"] not in self.no_traffic for c in l["cps"]}
        dist = {n: math.hypot(c["pos"][0] - x, c["pos"][2] - z) for n, c in self.checkpoints.items() if n in open_lanes}
        near = min(dist.values())
        steps, todo = {start: 0}, [start]
        for n in todo:  # breadth first: todo grows as it is walked
            for m in self.checkpoints[n]["next"]:
                if m not in steps:
                    steps[m] = steps[n] + 1
                    todo.append(m)
        return min((n for n, dd in dist.items() if dd <= near + slack),
                   key=lambda n: (steps.get(n, 1 << 30), dist[n], n))


# -- scenery ---------------------------------------------------------------------------------
BUILDING_COLOURS = ["D9C7A8", "BFC6CF", "E3D5C1", "A8B5C2", "CDB59A", "9FA8B3", "E8E2D6", "B9A58E"]
NEON = ["FF3FA4", "22D3EE", "8A3FFF", "FFC727", "7BD92F", "FF7A1A"]


def building(name, x, z, w, d, h, k, night, yaw=0.0):
    """A block with a roof ledge and window bands on its four sides (one mesh each)."""
    colour = BUILDING_COLOURS[k % len(BUILDING_COLOURS)]
    windows = mat("LedPanel", "FFE9A0" if night else "6E8CA8")
    kids = [visual("Walls", kit_box((w, h, d)), mat("Concrete", colour), (0, h / 2, 0)),
            visual("Roof", kit_box((w + 0.6, 0.5, d + 0.6)), mat("Concrete", "8A8F96"), (0, h + 0.25, 0))]
    bands = min(2, max(1, int(h / 12)))  # every renderer costs each camera's culling
    for i in range(bands):
        y = 3.5 + i * (h - 4) / bands
        kids.append(visual("Windows %d" % i, kit_box((w + 0.1, 1.6, d + 0.1)), windows, (0, y, 0)))
    if night and k % 3 == 0:
        kids.append(visual("Sign", "@kit/panel?width=%s&height=1.4&depth=0.2&radius=0.3" % num(min(w * 0.7, 12)),
                           mat("Neon", NEON[k % len(NEON)]), (0, h - 2, -d / 2 - 0.3)))
    return {"name": name, "position": r3((x, 0, z)), "rotation": [0, round(yaw, 1), 0], "components": [
        {"type": "BoxCollider", "fields": {"center": [0, round(h / 2, 2), 0], "size": r3((w, h, d))}}],
        "children": kids}


def tree(x, z, k, y=0.0):
    s = 0.8 + 0.1 * (k % 5)
    return {"name": "Tree", "position": r3((x, y, z)), "children": [
        visual("Trunk", "@kit/cylinder?radius=0.22&height=%s&segments=8" % num(2.4 * s), mat("Wood"), (0, 1.2 * s, 0)),
        visual("Crown", "@kit/sphere?radius=%s&rings=8&segments=12" % num(1.8 * s),
               mat("Grass", ["3F8F3A", "4FA040", "2F7A34"][k % 3]), (0, 3.2 * s, 0))]}


def petrol_station(x, z, yaw):
    return {"name": "Petrol Station", "position": r3((x, 0, z)), "rotation": [0, yaw, 0], "children": [
        box("Forecourt", (0, 0.05, 0), (22, 0.1, 16), (0, 0, 0), mat("Concrete", "C9CDD2"), "Asphalt"),
        box("Canopy", (0, 5.2, 0), (16, 0.6, 10), (0, 0, 0), mat("Plastic", "E8322F")),
        box("Pillar A", (-6, 2.5, 0), (0.5, 5, 0.5), (0, 0, 0), mat("Metal")),
        box("Pillar B", (6, 2.5, 0), (0.5, 5, 0.5), (0, 0, 0), mat("Metal")),
        box("Pump A", (-3, 0.9, 0), (0.8, 1.8, 0.6), (0, 0, 0), mat("Plastic", "F4F4F4")),
        box("Pump B", (3, 0.9, 0), (0.8, 1.8, 0.6), (0, 0, 0), mat("Plastic", "F4F4F4")),
        visual("Sign", "@kit/panel?width=4&height=1.6&depth=0.2&radius=0.3", mat("Neon", "FFC727"), (0, 6.6, -5.2)),
        levels.text_mesh("Label", "PETROL", (0, 6.6, -5.4))]}


def shop(x, z, yaw):
    return {"name": "Shop", "position": r3((x, 0, z)), "rotation": [0, yaw, 0], "children": [
        box("Store", (0, 4, 0), (18, 8, 12), (0, 0, 0), mat("Concrete", "E3D5C1")),
        box("Awning", (0, 3.4, -6.6), (14, 0.3, 1.8), (-10, 0, 0), mat("Plastic", "2FA85A")),
        box("Window", (0, 2.2, -6.05), (12, 2.4, 0.1), (0, 0, 0), mat("Glass")),
        visual("Sign", "@kit/panel?width=8&height=1.6&depth=0.2&radius=0.3", mat("Neon", "7BD92F"), (0, 6.6, -6.2)),
        levels.text_mesh("Label", "DJ SHOP", (0, 6.6, -6.4))]}


# -- the maps --------------------------------------------------------------------------------
def town(d, net):
    """A grid of streets; buildings, a park, the petrol station and the shop in the blocks."""
    cols, rows = d.get("grid", [4, 4])
    s = d.get("spacing", 110)
    ids = {}
    for i in range(cols):
        for j in range(rows):
            ids[i, j] = net.node(i * s, j * s)
    for i in range(cols):
        for j in range(rows):
            if i + 1 < cols:
                net.road(ids[i, j], ids[i + 1, j])
            if j + 1 < rows:
                net.road(ids[i, j], ids[i, j + 1])
    scenery = []
    k = 0
    inner = s - ROAD_W - 8  # the block between the pavements
    places = {}
    for i in range(cols - 1):
        for j in range(rows - 1):
            cx, cz = (i + 0.5) * s, (j + 0.5) * s
            # The pavement round the block.
            scenery.append(box("Pavement %d.%d" % (i, j), (cx, 0.07, cz), (s - ROAD_W, 0.14, s - ROAD_W), (0, 0, 0),
                               mat("Concrete", "B8B8B0", 3)))
            if (i, j) == (0, 0):
                places["Petrol Station"] = (cx, cz - inner / 2 + 10)
                scenery.append(petrol_station(cx, cz - inner / 2 + 10, 0))
                continue
            if (i, j) == (cols - 2, rows - 2):
                places["Shop"] = (cx, cz + inner / 2 - 8)
                scenery.append(shop(cx, cz + inner / 2 - 8, 180))
            if (i, j) == (1, 1) or (cols > 3 and (i, j) == (cols - 2, 0)):
                places.setdefault("Park", (cx, cz))
                scenery.append(visual("Lawn", "@kit/plane?width=%s&length=%s&cell=20" % (num(inner), num(inner)),
                                      mat("Grass"), (cx, 0.16, cz)))
                for t in range(12):
                    a = t * 2.4
                    scenery.append(tree(cx + math.cos(a) * (12 + 9 * (t % 3)), cz + math.sin(a) * (12 + 9 * (t % 3)), t, 0.14))
                continue
            for bx in (-1, 1):
                for bz in (-1, 1):
                    if (i, j) == (cols - 2, rows - 2) and bz == 1:
                        continue  # the shop's side
                    w, dd = inner / 2 - 6 - 3 * ((k + bx) % 2), inner / 2 - 6 - 3 * ((k + bz) % 3 == 0)
                    h = 10 + (k * 7) % 28
                    scenery.append(building("Building %d" % k, cx + bx * inner / 4, cz + bz * inner / 4, w, dd, h, k, d.get("look") == "Night"))
                    k += 1
    # Trees round the town.
    span = (cols - 1) * s
    for t in range(24):
        a = t / 24 * 2 * math.pi
        scenery.append(tree(span / 2 + math.cos(a) * (span * 0.75 + 20), span / 2 + math.sin(a) * (span * 0.75 + 20), t))
    dest = {"TOWN HALL": (s * (cols - 1) / 2, s * (rows - 1))}
    return scenery, places, dest, (0.5 * s, 0, -0.0)


def city(d, net):
    """A two-way ring road round a cluster of towers, with four spokes to a central square."""
    r = d.get("radius", 220)
    n = 8
    ring = [net.node(r * math.sin(2 * math.pi * i / n), r * math.cos(2 * math.pi * i / n)) for i in range(n)]
    centre = net.node(0, 0)
    for i in range(n):
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        via = [(r * math.sin(a0 + (a1 - a0) * t / 5), 0, r * math.cos(a0 + (a1 - a0) * t / 5)) for t in range(1, 5)]
        net.road(ring[i], ring[(i + 1) % n], via)
    for i in range(0, n, 2):
        net.road(centre, ring[i])
    scenery = []
    night = d.get("look") == "Night"
    k = 0
    for q in range(4):  # towers in the four sectors between spokes
        a = (q * 2 + 1) * math.pi / 4
        for t in range(5):
            rr = 55 + 45 * (t % 3)
            ang = a + (t - 2) * 0.22
            x, z = rr * math.sin(ang), rr * math.cos(ang)
            h = 30 + (k * 13) % 50
            scenery.append(building("Tower %d" % k, x, z, 20, 20, h, k, night, math.degrees(ang)))
            k += 1
    for t in range(16):  # outside the ring
        a = (t + 0.5) / 16 * 2 * math.pi
        scenery.append(building("Block %d" % t, (r + 45) * math.sin(a), (r + 45) * math.cos(a), 26, 18, 12 + (t * 5) % 20,
                                t + 3, night, math.degrees(a)))
    places = {"Petrol Station": (0.7 * r * math.sin(math.pi / 4 * 0.2), 0.7 * r * math.cos(math.pi / 4 * 0.2) + 15)}
    px, pz = places["Petrol Station"]
    scenery.append(petrol_station(r * 0.5 * math.sin(0.35), r * 0.5 * math.cos(0.35), 20))
    places["Petrol Station"] = (r * 0.5 * math.sin(0.35), r * 0.5 * math.cos(0.35))
    places["Shop"] = (-(r - 30) * math.sin(0.6), -(r - 30) * math.cos(0.6))
    scenery.append(shop(places["Shop"][0], places["Shop"][1], math.degrees(0.6)))
    dest = {"CENTRAL SQUARE": (0, 0)}
    return scenery, places, dest, (-r, 0, 0)


def mountain(d, net):
    """A mountain with two junctions: at its foot (with the taxi rank) and on the ridge. The
    west road climbs in hairpins and runs along the ridge, the east road comes down the far
    side in hairpins and along the valley back; the short cut runs straight over the pass
    between them. The roads leave the junctions level and are smoothed finely (a hairpin's
    inside lane is a curve a traffic car can follow, without steps between its pieces)."""
    h = d.get("height", 28)
    top = h + 4  # the ridge, level from the top of the climb to the top of the descent
    foot = net.node(110, -30)
    ridge = net.node(115, 308, top)
    lvl = 18
    climb = [(70, 0, -30), (0, 0, 0)] + [(40 if k % 2 else -40, top * k / 6, 40 * k + 20) for k in range(1, 6)]
    net.road(foot, ridge, climb + [(0, top, 260), (60, top, 300)], smooth=5, level=lvl)
    down = [(260 if k % 2 else 180, top * (1 - k / 6), 260 - 40 * k - 20) for k in range(1, 6)]
    net.road(ridge, foot, [(170, top, 295), (220, top, 260)] + down + [(220, 0, 0), (150, 0, -30)], smooth=5, level=lvl)
    net.road(foot, ridge, [(114, top * 0.22, 60), (118, top * 0.5, 150), (116, top * 0.78, 240)], smooth=5, level=lvl)
    scenery = []
    for t in range(28):
        x, z = -120 + (t * 53) % 480, -80 + (t * 37) % 460
        if -60 < x < 290 and -50 < z < 330:
            continue
        scenery.append(tree(x, z, t))
    # The mountain's shoulders: west and east of the ridge, and either side of the pass.
    for t, (x, z, s) in enumerate([(-90, 150, 60), (330, 150, 55), (110, 420, 70), (68, 150, 30), (162, 150, 30)]):
        scenery.append(visual("Rock %d" % t, "@kit/sphere?radius=%s&rings=10&segments=14" % s,
                              mat("Concrete", "8C8276", 8), (x, -s * 0.55, z)))
    places = {"Petrol Station": (165, -56), "Shop": (-80, 20)}
    scenery.append(petrol_station(165, -56, 0))
    scenery.append(shop(-80, 20, 90))
    dest = {"RIDGE VIEW": (120, 310)}
    # The player starts on the level ridge heading west, where it turns down the hairpins;
    # the taxi waits at the foot.
    return scenery, places, dest, {"player": (70, 305), "yaw": -90, "rank": (110, -30)}


def stunt(d, net):
    """A rounded-rectangle ring road (two junctions on it lead into the park) round a park of
    kickers, a half-pipe wall and a stack of ramps."""
    w, l = d.get("size", [260, 200])
    # The ring: corners rounded, a T-junction in the middle of the south and north sides
    # where a road leads into the park (no traffic turns in there).
    r = 30
    south, north = net.node(w / 2, 0), net.node(w / 2, l)
    net.road(south, north, [(w - r, 0, 0), (w, 0, r), (w, 0, l - r), (w - r, 0, l)], smooth=2)
    net.road(north, south, [(r, 0, l), (0, 0, l - r), (0, 0, r), (r, 0, 0)], smooth=2)
    net.road(south, net.node(w / 2, 40), traffic=False)
    net.road(north, net.node(w / 2, l - 40), traffic=False)
    scenery = []
    cx, cz = w / 2, l / 2
    scenery.append(box("Park Deck", (cx, 0.1, cz), (w - 40, 0.2, l - 40), (0, 0, 0), mat("Concrete", "B8B8B0", 4), "Asphalt"))
    for t, (x, z, yaw, rise) in enumerate([(cx - 60, cz - 40, 0, 2.0), (cx + 60, cz - 40, 0, 3.0), (cx, cz + 30, 180, 2.5),
                                           (cx - 60, cz + 50, 180, 1.6), (cx + 60, cz + 50, 180, 3.6)]):
        length = 10
        a = math.degrees(math.atan2(rise, length))
        scenery.append(box("Kicker %d" % t, (x, rise / 2 - 0.3, z), (8, 0.6, math.hypot(length, rise)), (-a, yaw, 0),
                           mat("Plastic", NEON[t % len(NEON)]), "Asphalt"))
    scenery.append(box("Wall", (cx, 3, cz - 70), (60, 6, 1), (0, 0, 0), mat("Checker")))
    for t in range(8):
        scenery.append(visual("Balloon", "@kit/sphere?radius=1.1", mat("Plastic", levels.BALLOONS[t]),
                              (cx - 70 + 20 * t, 6 + (t % 3), cz + 80),
                              extra=[{"type": "FloatAndPulse", "fields": {"floatHeight": 0.4, "floatSpeed": 1.2 + 0.1 * t}}]))
    for t in range(12):
        scenery.append(building("Stand %d" % t, -50 if t < 6 else w + 50, 20 + (t % 6) * 32, 14, 26, 8 + (t % 3) * 3,
                                t, d.get("look") == "Night"))
    places = {"Petrol Station": (w + 40, -40), "Shop": (-40, l + 40)}
    scenery.append(petrol_station(w + 40, -40, 0))
    scenery.append(shop(-40, l + 40, 180))
    dest = {"NORTH STAND": (w / 2, l)}
    # The player starts on the north road into the park, facing the middle kicker.
    return scenery, places, dest, {"player": (w / 2 + 2.5, l - 12), "yaw": 180, "rank": (w * 0.3, 0)}


STYLES = {"town": town, "city": city, "mountain": mountain, "stunt": stunt}


def taxi_ui(net, dest_cps, names):
    """The TAXI button, the destination chooser, the status line and the route's dots and
    destination icon (moved under the minimap's map by TaxiRide)."""
    buttons = [button("Dest%d" % i, n, [call("TaxiRide", "GoTo", i, obj="Taxi Ride")],
                      rect((0, 90 - 70 * i), (360, 56)), [CYAN, LIME, YELLOW, PINK][i % 4], 22)
               for i, n in enumerate(names)]
    buttons.append(button("CloseTaxi", "CLOSE", [show("HUD/TaxiPanel", False)], rect((0, 90 - 70 * len(names)), (200, 50)),
                          PANEL, 20))
    panel = dialog("TaxiPanel", "TAXI: WHERE TO?", buttons, size=(520, 200 + 70 * len(names)))
    taxi_button = button("TaxiButton", "TAXI", [show("HUD/TaxiPanel")],
                         rect((20, -300), (120, 52), (0, 1), (0, 1), (0, 1)), YELLOW, 22)
    status = text("TaxiStatus", "", 22, YELLOW, bold=True, r=rect((0, -84), (640, 32), (0.5, 1), (0.5, 1), (0.5, 1)))
    dots = {"name": "Taxi Route", "components": [rect((0, 0), (0, 0))], "children": [
        image("Dot", rect((0, 0), (6, 6)), YELLOW, "@generated/circle", raycast=False)]}
    icon = image("Taxi Destination Icon", rect((0, 0), (22, 22)), YELLOW, "@generated/circle", raycast=False,
                 children=[text("Label", "T", 13, INK, bold=True)])
    return [taxi_button, status, panel, dots, icon]


def world_map(d, name):
    style = d.get("style", "town")
    night = d.get("look") == "Night"
    net = Network(night)
    scenery, places, dest, spawn = STYLES[style](d, net)
    # The spawn: a point (the player starts on the lane whose start is nearest, the taxi rank
    # hangs off the junction nearest to it), or {"player": (x, z), "yaw": degrees, "rank":
    # (x, z)} (the player starts on the lane point nearest to "player" of the lanes running
    # that way, the rank is by "rank").
    rank_at = spawn["rank"] if isinstance(spawn, dict) else (spawn[0], spawn[2])
    rank = net.taxi_rank(min((n for n in range(len(net.nodes)) if net.degree(n) > 0),
                             key=lambda n: math.hypot(net.nodes[n][0] - rank_at[0], net.nodes[n][2] - rank_at[1])))
    net.build_lanes()
    # Kerbs (two renderers a piece) only on the town's straight streets: the curved maps have
    # many short pieces, and every renderer is culled by both cameras each frame.
    roads = net.surfaces(embank=(style == "mountain"), kerbs=(style == "town"))
    cps = net.wire()
    stops = net.lights()
    # The taxi waits at its stand on the rank's lane out; destinations are the checkpoints
    # nearest to the named places (of the lanes by a place, the one the rank reaches soonest).
    stand_lane = next(l for l in net.lanes if l["road"] == rank and l["a"] == net.roads[rank][0])
    (tx, ty, tz), tyaw, tnext = net.lane_pose(stand_lane, 0.0)
    dest_names, dest_cps = [], []
    for label, (x, z) in list(dest.items()) + [("PETROL STATION", places["Petrol Station"]), ("SHOP", places["Shop"])]:
        cp = net.near_cp(x, z, tnext)
        if cp not in dest_cps:
            dest_names.append(label)
            dest_cps.append(cp)
    spawners = net.spawners(d.get("traffic", 24))
    # The player starts on a lane, a little off its centre line, facing along it.
    if isinstance(spawn, dict):
        px, pz = spawn["player"]
        want = spawn.get("yaw")

        def along(lane, k):  # the lane at point k runs within 90 degrees of the wanted heading
            p, q = lane["points"][k], lane["points"][k + 1]
            return want is None or abs((yaw_of(q[0] - p[0], q[2] - p[2]) - want + 180) % 360 - 180) < 90
        lane0, k = min(((l, k) for l in net.lanes for k in range(len(l["points"]) - 1) if along(l, k)),
                       key=lambda lk: math.hypot(lk[0]["points"][lk[1]][0] - px, lk[0]["points"][lk[1]][2] - pz))
        (sx, sy, sz), syaw, _ = net.lane_pose(lane0, k / (len(lane0["points"]) - 1))
    else:
        lane0 = min(net.lanes, key=lambda l: math.hypot(l["points"][0][0] - spawn[0], l["points"][0][2] - spawn[2]))
        (sx, sy, sz), syaw, _ = net.lane_pose(lane0, 0.4)

    scene = levels.free(dict(d, course=[], width=ROAD_W), name)
    objs = [o for o in scene["objects"] if o.get("name") not in ("Course", "Dressing")]
    for o in objs:
        if o.get("name") == "Spawn":
            o["position"] = r3((sx, sy + 0.3, sz))
            o["rotation"] = [0, round(syaw, 2), 0]
        if o.get("name") == "Ground":
            # The solid ground covers the map and a margin, not the whole 3 km picture: the
            # navigation mesh is built over every static collider, and its cost is its area.
            xs = [n[0] for n in net.nodes]
            zs = [n[2] for n in net.nodes]
            o["position"] = r3(((min(xs) + max(xs)) / 2, -0.52, (min(zs) + max(zs)) / 2))
            o["components"][0]["fields"]["size"] = r3((max(xs) - min(xs) + 400, 1, max(zs) - min(zs) + 400))
        if o.get("name") == "HUD":
            kids = o["children"]
            kids[len(kids) - 1:len(kids) - 1] = taxi_ui(net, dest_cps, dest_names)
        if o.get("name") == "Flow":
            for c in o["components"]:
                if c["type"] == "MenuNavigator":
                    c["fields"]["modalPanels"] = c["fields"].get("modalPanels", []) + ["HUD/TaxiPanel"]
        for c in o.get("components", []):
            if c["type"] == "FallReset" and sy > 1:
                # The fall check measures from the spawn: a player starting up the mountain
                # drives down it (and may leave the road for the ground) without a reset.
                c["fields"]["fallDepth"] = round(sy + 2.5, 2)
    taxi = {"template": "Traffic/Taxi", "name": "Taxi", "position": r3((tx, ty + 0.3, tz)), "rotation": [0, round(tyaw, 2), 0],
            "overrides": [{"component": "CarAIController", "fields": {
                "nextCheckpoint": "Traffic/Checkpoints/" + tnext, "speedLimit": 0}}]}
    ride = {"name": "Taxi Ride", "components": [{"type": "TaxiRide", "fields": {
        "taxi": "Taxi", "destinations": ["Traffic/Checkpoints/" + c for c in dest_cps], "destinationNames": dest_names,
        "panel": "HUD/TaxiPanel", "statusText": "HUD/TaxiStatus", "routeDots": "HUD/Taxi Route",
        "destinationIcon": "HUD/Taxi Destination Icon"}}]}
    world = [{"name": "Roads", "children": roads},
             {"name": "Scenery", "children": scenery + net.lamps(light_every=3 if style != "city" else 4)},
             {"name": "Traffic", "children": [{"name": "Checkpoints", "children": cps},
                                              {"name": "Stops", "children": stops},
                                              {"name": "Spawners", "children": spawners}] + net.traffic_objs},
             taxi, ride]
    at = next(i for i, o in enumerate(objs) if o.get("name") == "Flow")
    objs[at:at] = world
    objs[0]["name"] = "Generated by tools/scenegen from desc/%s (%d checkpoints, %d junctions with lights)" % (
        name, len(cps), len(net.traffic_objs))
    return {"objects": objs}


KINDS = {"map": world_map}
