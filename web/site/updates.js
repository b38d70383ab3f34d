// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The service worker keeps the page for offline use. It looks for a new
// version whenever the page comes back into view; when one has taken over
// a page of an older build, the player is told and offered a reload.
const ownFolder = new URL('.', import.meta.url).pathname.split('/').at(-2);

function folderKeptBy(worker) {
    return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = ({ data }) => resolve(data);
        worker.postMessage('folder', [channel.port2]);
    });
}

function offerReload(notice) {
    const reload = document.createElement('button');
    reload.type = 'button';
    reload.textContent = 'Обновить страницу';
    reload.addEventListener('click', () => location.reload());
    notice.replaceChildren('Вышла новая версия Tallowick. ', reload);
}

export function watchForNewVersion(notice) {
    if (!('serviceWorker' in navigator)) {
        return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', async () => {
        const controller = navigator.serviceWorker.controller;
        if (controller && await folderKeptBy(controller) !== ownFolder) {
            offerReload(notice);
        }
    });
    navigator.serviceWorker.register('sw.js').then((registration) => {
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'visible') {
                registration.update().catch(() => {});
            }
        });
    }, () => {
        // No offline copy (a private window, a browser that refuses it): the
        // page works as it is.
    });
}

// The luck engine has been used: the service worker keeps it too, for the
// next visit with no network. Said once a worker is active, even before it
// controls this page (the first visit).
export function keepLuckEngine() {
    navigator.serviceWorker?.ready.then((registration) => {
        registration.active?.postMessage('luck engine used');
    }).catch(() => {});
}
