// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The site names no folder of the machine that built it: the same source
// built in another folder gives the same bytes, and the same cache name.
//   node no_machine_paths.mjs <site folder> <source folder> <build folder>
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

const [site, ...folders] = process.argv.slice(2);
const files = readdirSync(site, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.join(entry.parentPath ?? entry.path, entry.name));
const naming = files.flatMap((file) => {
    const bytes = readFileSync(file);
    return folders.filter((folder) => bytes.includes(folder)).map((folder) => `${file} names ${folder}`);
});
if (files.length === 0 || naming.length > 0) {
    console.error(files.length === 0 ? `no files in ${site}` : naming.join('\n'));
    process.exit(1);
}
console.log(`${files.length} files, none names ${folders.join(' or ')}`);
