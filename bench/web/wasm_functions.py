#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

"""What a WebAssembly module's code holds: each function's size in bytes,
named from the module's name section (link with --profiling-funcs), the
largest first, and the sizes summed by a pattern of names.
    wasm_functions.py ENGINE.wasm [HOW-MANY]"""

import re
import sys
from collections import defaultdict


def leb(data, at):
    value, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def sections(data):
    at = 8  # magic and version
    while at < len(data):
        kind = data[at]
        size, at = leb(data, at + 1)
        yield kind, data[at:at + size]
        at += size


def imported_functions(section):
    count, at = leb(section, 0)
    functions = 0
    for _ in range(count):
        for _ in range(2):  # module and field names
            length, at = leb(section, at)
            at += length
        kind = section[at]
        at += 1
        if kind == 0:  # a function: its type index
            _, at = leb(section, at)
            functions += 1
        elif kind == 1:  # a table: element type and limits
            at += 1
            flags, at = leb(section, at)
            _, at = leb(section, at)
            if flags & 1:
                _, at = leb(section, at)
        elif kind == 2:  # a memory: limits
            flags, at = leb(section, at)
            _, at = leb(section, at)
            if flags & 1:
                _, at = leb(section, at)
        elif kind == 3:  # a global: type and mutability
            at += 2
        elif kind == 4:  # a tag: attribute and type
            at += 1
            _, at = leb(section, at)
    return functions


def function_names(section):
    names = {}
    at = 0
    while at < len(section):
        kind = section[at]
        size, at = leb(section, at + 1)
        if kind == 1:
            body = section[at:at + size]
            count, inner = leb(body, 0)
            for _ in range(count):
                index, inner = leb(body, inner)
                length, inner = leb(body, inner)
                names[index] = body[inner:inner + length].decode('utf-8', 'replace')
                inner += length
        at += size
    return names


# Groups of names, first match wins.
GROUPS = [
    ('Boost.Math, 50 digits', r'cpp_bin_float|number<.*backends::cpp_bin_float'),
    ('Boost.Math, long double', r'long double'),
    ('Boost.Math, double', r'boost::math'),
    ('Boost.Multiprecision, whole numbers', r'cpp_int|multiprecision'),
    ('embind and the engine', r'emscripten|tallowick::web'),
    ('report', r'tallowick::(?!luck|chart)'),
    ('luck', r'tallowick::luck'),
    ('chart', r'tallowick::chart'),
    ('C++ library', r'std::|__cxx|operator new|operator delete'),
]


def main():
    data = open(sys.argv[1], 'rb').read()
    shown = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    imports, bodies, names = 0, [], {}
    for kind, section in sections(data):
        if kind == 2:
            imports = imported_functions(section)
        elif kind == 10:
            count, at = leb(section, 0)
            for _ in range(count):
                size, start = leb(section, at)
                bodies.append(size)
                at = start + size
        elif kind == 0:
            length, at = leb(section, 0)
            if section[at:at + length] == b'name':
                names = function_names(section[at + length:])
    functions = [(size, names.get(imports + index, f'function {imports + index}'))
                 for index, size in enumerate(bodies)]
    total = sum(size for size, _ in functions)
    print(f'{len(functions)} functions, {total} bytes of code in {len(data)} bytes')
    for size, name in sorted(functions, reverse=True)[:shown]:
        print(f'{size:8} {name[:150]}')
    grouped = defaultdict(int)
    for size, name in functions:
        group = next((label for label, pattern in GROUPS if re.search(pattern, name)), 'other')
        grouped[group] += size
    print('by kind:')
    for label, size in sorted(grouped.items(), key=lambda item: -item[1]):
        print(f'{size:8} {label}')


if __name__ == '__main__':
    main()
