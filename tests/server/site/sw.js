// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// A stand-in for the page's service worker.
self.addEventListener('fetch', () => {});
