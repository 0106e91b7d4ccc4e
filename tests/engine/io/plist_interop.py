#!/usr/bin/env python3
"""Property-list interoperability helper for the engine's io tests.

    plist_interop.py write OUT   write the shared sample with plistlib
    plist_interop.py check IN    load IN with plistlib; exit 0 when it equals the sample
    plist_interop.py same A B    load both with plistlib; exit 0 when they hold the same values

The sample matches the one the C++ tests build (tests/engine/io/PlistSample.h).
Comparison is strict about types (True is not 1, 3.0 is not 3).
"""
import datetime
import math
import plistlib
import sys

THAI = "ภาษาไทย สวัสดีครับ"
ESCAPES = "<tag attr=\"1\"> & 'apos' ]]> &amp;"


def nested(depth):
    node = {"leaf": depth}
    for level in range(depth, 0, -1):
        node = {"level": level, "child": [node]}
    return node


SAMPLE = {
    "strings": ["", "plain", THAI, ESCAPES, "tab\there\nnew line", "   ", "dice \U0001F3B2 and \u00e9"],
    "integers": [0, -1, 42, 9223372036854775807, -9223372036854775808],
    "reals": [0.5, -2.25, 3.0, 1e100, 0.1],
    "booleans": [True, False],
    "dates": [datetime.datetime(2024, 2, 29, 23, 59, 58), datetime.datetime(1970, 1, 1, 0, 0, 0)],
    "data": [bytes(range(256)), b"", b"\x00"],
    THAI: "key in Thai",
    ESCAPES: "key that needs escaping",
    "": "empty key",
    "containers": {"empty dict": {}, "empty array": [], "arrays": [[1, [2.5, ["x"]]], []]},
    "nested": nested(40),
}


def same(a, b, path="root"):
    if type(a) is not type(b):
        return f"{path}: {type(a).__name__} != {type(b).__name__}"
    if isinstance(a, dict):
        if set(a) != set(b):
            return f"{path}: keys {sorted(a)!r} != {sorted(b)!r}"
        for key in a:
            problem = same(a[key], b[key], f"{path}/{key}")
            if problem:
                return problem
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return f"{path}: {len(a)} items != {len(b)}"
        for index, (x, y) in enumerate(zip(a, b)):
            problem = same(x, y, f"{path}[{index}]")
            if problem:
                return problem
        return None
    if isinstance(a, float):
        return None if a == b and math.copysign(1, a) == math.copysign(1, b) else f"{path}: {a!r} != {b!r}"
    return None if a == b else f"{path}: {a!r} != {b!r}"


def main(argv):
    if argv[1:2] == ["same"] and len(argv) == 4:
        try:
            loaded = []
            for name in argv[2:]:
                with open(name, "rb") as source:
                    loaded.append(plistlib.load(source, fmt=plistlib.FMT_XML))
        except Exception as error:  # any parse failure is the finding
            print(f"plistlib cannot read: {error}", file=sys.stderr)
            return 1
        problem = same(loaded[0], loaded[1])
        if problem:
            print(f"plistlib read different content: {problem}", file=sys.stderr)
            return 1
        return 0
    if len(argv) != 3 or argv[1] not in ("write", "check"):
        print(__doc__, file=sys.stderr)
        return 2
    if argv[1] == "write":
        with open(argv[2], "wb") as out:
            plistlib.dump(SAMPLE, out, fmt=plistlib.FMT_XML)
        return 0
    try:
        with open(argv[2], "rb") as source:
            loaded = plistlib.load(source, fmt=plistlib.FMT_XML)
    except Exception as error:  # any parse failure is the finding
        print(f"plistlib cannot read {argv[2]}: {error}", file=sys.stderr)
        return 1
    problem = same(SAMPLE, loaded)
    if problem:
        print(f"plistlib read different content: {problem}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
