#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

"""A bare WebKitGTK window for WebKitWebDriver: the page area is exactly the
window's size (MiniBrowser's toolbar keeps it at least 447 px wide), each
session has a profile of its own that nothing outlives, and the page's
errors are printed as lines "PROBLEM PID ...", PID this browser's, since
WebKit writes no console output for a page under automation.
    webkit_browser.py [--language=ru-RU] [--scheme=light|dark]
"--language=C" makes the page see the language "C", as WebKit under LANG=C
reports it on some machines. "--scheme=dark" asks GTK for its dark
variant, which WebKitGTK tells the page as prefers-color-scheme: dark.
"""

import os
import sys



def option(name, default):
    return next((arg.split('=', 1)[1] for arg in sys.argv[1:] if arg.startswith(f'--{name}=')), default)


LANGUAGE = option('language', 'ru-RU')
SCHEME = option('scheme', 'light')

import gi  # noqa: E402

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import Gtk, WebKit2  # noqa: E402

# Whatever the page reports as going wrong, in the page's own world from
# the first line of each document on.
WATCH_PROBLEMS = """
(() => {
    const report = (text) => window.webkit.messageHandlers.tallowickProblem.postMessage(String(text));
    addEventListener('error', (event) => {
        // The browser's own note that a size change is delivered a frame
        // later, not a fault of the page; the other engines' watchers never
        // report it.
        if (event.message === 'ResizeObserver loop completed with undelivered notifications.') {
            return;
        }
        report(event.message ? `page error: ${event.message}`
            : `failed to load: ${event.target?.src || event.target?.href || event.target}`);
    }, true);
    addEventListener('unhandledrejection', (event) => report(`unhandled rejection: ${event.reason}`));
    document.addEventListener('securitypolicyviolation',
        (event) => report(`CSP violation: ${event.violatedDirective} ${event.blockedURI}`));
    const error = console.error.bind(console);
    console.error = (...parts) => {
        report(`console: ${parts.join(' ')}`);
        error(...parts);
    };
})();
"""


# As WebKit started under LANG=C on some machines reports its language.
LANGUAGE_C = "Object.defineProperty(Navigator.prototype, 'language', { get: () => 'C' });"


def print_problem(_manager, result):
    value = result.get_js_value() if hasattr(result, 'get_js_value') else result
    # One driver prints for every browser it starts: each line names its
    # browser, so that one still closing is never taken for the next.
    print(f'PROBLEM {os.getpid()} {value.to_string()}', flush=True)


Gtk.init(None)
Gtk.Settings.get_default().set_property('gtk-application-prefer-dark-theme', SCHEME == 'dark')
context = WebKit2.WebContext.new_with_website_data_manager(WebKit2.WebsiteDataManager.new_ephemeral())
context.set_automation_allowed(True)
context.set_preferred_languages(['en-US' if LANGUAGE == 'C' else LANGUAGE])


def create_view(_session):
    content = WebKit2.UserContentManager()
    content.add_script(WebKit2.UserScript(
        WATCH_PROBLEMS, WebKit2.UserContentInjectedFrames.ALL_FRAMES,
        WebKit2.UserScriptInjectionTime.START, None, None))
    if LANGUAGE == 'C':
        content.add_script(WebKit2.UserScript(
            LANGUAGE_C, WebKit2.UserContentInjectedFrames.ALL_FRAMES,
            WebKit2.UserScriptInjectionTime.START, None, None))
    content.connect('script-message-received::tallowickProblem', print_problem)
    content.register_script_message_handler('tallowickProblem')
    view = WebKit2.WebView(web_context=context, user_content_manager=content,
                           is_controlled_by_automation=True)
    # Under Xvfb there is no GPU: composited drawing goes through Mesa's
    # software OpenGL, which kept two cores busy for seconds after each long
    # report. WebKit's own CPU drawing shows the same page at a fraction.
    view.get_settings().set_hardware_acceleration_policy(WebKit2.HardwareAccelerationPolicy.NEVER)
    window = Gtk.Window()
    window.set_default_size(800, 900)
    window.add(view)
    window.show_all()
    view.connect('close', lambda *_: window.destroy())
    return view


def automation_started(_context, session):
    info = WebKit2.ApplicationInfo()
    info.set_name('Tallowick test browser')
    info.set_version(1, 0, 0)
    session.set_application_info(info)
    session.connect('create-web-view', create_view)


context.connect('automation-started', automation_started)
Gtk.main()
