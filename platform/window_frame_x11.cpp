// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace tallowick::ui {
namespace {

// A reply from xcb, freed with free() as xcb asks.
template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Takes ownership of the reply. A null one, which xcb gives when a request fails, is held as null
// and never freed, so callers test for it before use.
template <typename Reply> XcbReply<Reply> Owned(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

// Waits for the server's answer. The 0 (only_if_exists) makes the server create the atom if nobody
// has used the name yet.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads a list of 32-bit values (atoms or cardinals) from a window.
std::vector<std::uint32_t> ReadCardinals(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type) {
    // The property is left in place (delete is 0), and at most 1024 values are read, as xcb counts
    // the length in 32-bit units.
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    // An absent property is reported with format 0 and ends here. One of another type comes back
    // without a value, so it too gives an empty list.
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make 4 values. They are copied into the vector because the
    // reply's memory goes when this function returns.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return {values, values + count};
}

// Looks for the request among the features listed on the root window, so that a window manager
// which does not offer it costs no waiting.
bool WindowManagerAnswersFrameRequests(xcb_connection_t* connection, xcb_window_t root,
                                       xcb_atom_t request) {
    const std::vector<std::uint32_t> supported =
        ReadCardinals(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

// The event goes to the root window with the substructure masks, which is where a window manager
// listens; the message's `window` field says which window is meant.
void AskForFrameExtents(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                        xcb_atom_t request) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests, so this sends the event now instead of with a later wait for a reply.
    xcb_flush(connection);
}

} // namespace

std::optional<QMargins> FrameFromWindowManager(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The interface is null when Qt runs on another platform plugin, such as Wayland.
    if (x11 == nullptr || x11->connection() == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet, so an id exists before the window is
    // shown.
    const auto clientWindow = static_cast<xcb_window_t>(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (screen == nullptr ||
        !WindowManagerAnswersFrameRequests(connection, screen->root, request)) {
        return std::nullopt;
    }

    // The window manager sets the property on an unmapped window when asked;
    // on a mapped one it is there already. Qt's own event thread takes the
    // PropertyNotify, so the property is polled, briefly.
    AskForFrameExtents(connection, screen->root, clientWindow, request);
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 250ms;
    // The property is read at least once, and a frame that is already there returns without a
    // sleep. Otherwise the calling thread is held up for about 250 ms before giving up.
    do {
        const std::vector<std::uint32_t> frame =
            ReadCardinals(connection, clientWindow, extents, XCB_ATOM_CARDINAL);
        if (frame.size() == 4) { // left, right, top, bottom
            // The property's order differs from that of QMargins (left, top, right, bottom), hence
            // the swapped indices: {1, 2, 30, 4} becomes QMargins(1, 30, 2, 4).
            return QMargins(static_cast<int>(frame[0]), static_cast<int>(frame[2]),
                            static_cast<int>(frame[1]), static_cast<int>(frame[3]));
        }
        std::this_thread::sleep_for(2ms);
    } while (std::chrono::steady_clock::now() < giveUp);
    return std::nullopt;
}

} // namespace tallowick::ui
