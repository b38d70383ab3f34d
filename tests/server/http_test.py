#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

"""tallowick-pool over real HTTP on 127.0.0.1: limits on what a client may
send, slow and surplus clients, rates, the page it serves, a clean stop, and
that every answered write survives kill -9. Each wait is for a condition,
bounded; nothing depends on the machine's pace.

    http_test.py TALLOWICK_POOL SITE_FOLDER [--companion TALLOWICK_REPORT
                 [--companion-runner RUNNER]] [--postgres] [--only WORDS]

With --postgres the store is the PostgreSQL that throwaway_postgres.sh
started, and the server is also seen through a stop and a start of it.
--companion-runner runs the companion through RUNNER (wine, for the
Windows build); --only runs the tests whose names hold WORDS."""

import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAM = None
SITE = None
COMPANION = None
COMPANION_RUNNER = []
POSTGRES = None
# How long any condition may take before a test fails: far beyond an idle
# machine's need, for a machine whose every core is busy.
PATIENCE = 60


def wait_until(check, why):
    deadline = time.monotonic() + PATIENCE
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out: {why}")
        time.sleep(0.01)


class Server:
    """One tallowick-pool, started with its own data folder."""

    def __init__(self, data, *options):
        store = ["--database", POSTGRES] if POSTGRES else ["--data", data]
        self.process = subprocess.Popen(
            [PROGRAM, "--listen", "127.0.0.1:0", *store, "--site", SITE, *options],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if "serving on http://" not in line:
            self.process.kill()
            raise AssertionError(f"the server did not start: {line}{self.process.stderr.read()}")
        address = line.split("http://")[1].split("/")[0]
        self.host, port = address.rsplit(":", 1)
        self.port = int(port)
        self.sockets = []

    def connect(self, timeout=PATIENCE):
        return http.client.HTTPConnection(self.host, self.port, timeout=timeout)

    def call(self, method, path, body=None, key=None, headers=None):
        connection = self.connect()
        try:
            sent = dict(headers or {})
            if key:
                sent["Authorization"] = f"Bearer {key}"
            data = json.dumps(body).encode() if isinstance(body, (dict, list)) else body
            connection.request(method, path, body=data, headers=sent)
            response = connection.getresponse()
            content = response.read()
            return response.status, dict(response.getheaders()), content
        finally:
            connection.close()

    def json(self, method, path, body=None, key=None, headers=None):
        status, sent, content = self.call(method, path, body, key, headers)
        return status, (json.loads(content) if content else None), sent

    def raw(self):
        connection = socket.create_connection((self.host, self.port), timeout=PATIENCE)
        self.sockets.append(connection)
        return connection

    def stop(self, how=signal.SIGTERM):
        self.process.send_signal(how)
        out, err = self.process.communicate(timeout=PATIENCE)
        return self.process.returncode, out, err


def closed_by_server(connection):
    """Whether the server has closed the connection (it reads as ended)."""
    try:
        return connection.recv(65536) == b""
    except ConnectionResetError:
        return True


def answer_of(connection):
    """Everything the server sends before it closes."""
    received = b""
    while True:
        try:
            chunk = connection.recv(65536)
        except ConnectionResetError:
            break
        if not chunk:
            break
        received += chunk
    return received


class PoolServerTest(unittest.TestCase):
    def setUp(self):
        self.data = tempfile.mkdtemp(prefix="tallowick-pool-test-")
        if POSTGRES:
            subprocess.run(["psql", "-q", POSTGRES, "-c",
                            "DROP TABLE IF EXISTS history, players, pools, tallowick_layout"],
                           check=True, capture_output=True)
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            for connection in server.sockets:
                connection.close()
            server.process.stdout.close()
            server.process.stderr.close()
            if server.process.poll() is None:
                server.process.kill()
                server.process.communicate()
        shutil.rmtree(self.data)

    def start(self, *options):
        server = Server(self.data, *options)
        self.servers.append(server)
        return server

    def new_pool(self, server, title="Шахта"):
        status, made, _ = server.json("POST", "/api/pools", {"title": title})
        self.assertEqual(status, 201, made)
        return made["pool"], made["owner"]

    def test_one_connection_serves_request_after_request(self):
        server = self.start()
        pool, _ = self.new_pool(server)
        connection = server.connect()
        for _ in range(3):
            connection.request("GET", f"/api/pools/{pool}")
            response = connection.getresponse()
            self.assertEqual(response.status, 200)
            self.assertEqual(json.loads(response.read())["title"], "Шахта")
        connection.close()

    def test_a_declared_four_gigabyte_body_is_refused_before_it_is_sent(self):
        server = self.start()
        pool, _ = self.new_pool(server)
        connection = server.raw()
        connection.sendall(f"PUT /api/pools/{pool}/players/anna HTTP/1.1\r\nHost: x\r\n"
                           f"Authorization: Bearer {'a' * 40}\r\n"
                           "Content-Length: 4294967296\r\n\r\n".encode())
        answer = answer_of(connection)
        self.assertTrue(answer.startswith(b"HTTP/1.1 413 "), answer)
        self.assertIn("Тело запроса больше 4096 байт.", answer.decode())
        status, read, _ = server.json("GET", f"/api/pools/{pool}")
        self.assertEqual(read["players"], [])

    def test_headers_beyond_eight_kilobytes_and_what_is_no_http_are_refused(self):
        server = self.start()
        connection = server.raw()
        connection.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\nX-Long: " + b"x" * 9000 + b"\r\n\r\n")
        self.assertTrue(answer_of(connection).startswith(b"HTTP/1.1 431 "))
        connection = server.raw()
        connection.sendall(b"\x16\x03\x01 not http at all\r\n\r\n")
        self.assertTrue(answer_of(connection).startswith(b"HTTP/1.1 400 "))

    def test_a_slow_client_is_dropped_while_others_are_answered(self):
        server = self.start("--read-seconds", "1")
        slow = [server.raw() for _ in range(50)]
        for connection in slow:
            connection.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\nX-Slow: ")
        # A normal request meanwhile is answered.
        status, body, _ = server.json("GET", "/healthz")
        self.assertEqual((status, body), (200, {"status": "ok"}))
        for connection in slow:
            # Past its deadline the server ends it, whatever it sends.
            self.assertTrue(closed_by_server(connection))

    def test_a_thousand_slow_clients_hold_no_thread_and_are_dropped(self):
        server = self.start("--read-seconds", "20", "--threads", "1")

        def open_connections():
            _, _, metrics = server.call("GET", "/metrics")
            return int(re.search(r"^tallowick_pool_open_connections (\d+)$", metrics.decode(), re.M).group(1))
        # Debian's slowhttptest: 1 000 clients that send a header line a second.
        slow = subprocess.Popen(["slowhttptest", "-c", "1000", "-H", "-i", "1", "-r", "500", "-l", "10",
                                 "-p", "5", "-u", f"http://{server.host}:{server.port}/healthz"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: open_connections() >= 200, "slow clients held")
            # The one connection thread answers others meanwhile.
            self.assertEqual(server.json("GET", "/healthz")[:2], (200, {"status": "ok"}))
        finally:
            slow.wait(timeout=PATIENCE)
        # Past their deadline they are gone; the asking connection is left.
        wait_until(lambda: open_connections() <= 1, "slow clients dropped")

    def test_connections_beyond_the_cap_are_closed_at_once(self):
        server = self.start("--most-connections", "5")
        held = [server.raw() for _ in range(5)]
        # Each is being served: a request on it is answered, and it stays.
        for connection in held:
            connection.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")
            self.assertIn(b"200 OK", connection.recv(65536))
        surplus = server.raw()
        self.assertTrue(closed_by_server(surplus))
        held.pop().close()

        def served():
            try:
                status, _, metrics = server.call("GET", "/metrics")
                return status == 200 and metrics
            except (ConnectionError, http.client.HTTPException):
                return False
        metrics = wait_until(served, "a connection served once one of five closed")
        self.assertNotIn(b"tallowick_pool_refused_connections_total 0\n", metrics)

    def test_writes_and_pools_made_are_limited_per_client_address(self):
        server = self.start("--write-rate", "0.001:3", "--pool-rate", "0.001:2", "--proxy", "127.0.0.1")
        pool, _ = self.new_pool(server)
        self.new_pool(server)
        status, refused, headers = server.json("POST", "/api/pools", {"title": "Третий"})
        self.assertEqual(status, 429)
        self.assertEqual(refused["error"], "Слишком много новых пулов с этого адреса; подождите.")
        self.assertGreaterEqual(int(headers["Retry-After"]), 1)
        key = "k" * 40
        path = f"/api/pools/{pool}/players/anna"
        for mobs in range(3):
            self.assertEqual(server.json("PUT", path, {"mobs": mobs, "collected": 0}, key)[0],
                             200 if mobs else 201)
        status, refused, headers = server.json("PUT", path, {"mobs": 9, "collected": 0}, key)
        self.assertEqual((status, refused["error"]), (429, "Слишком много изменений с этого адреса; подождите."))
        self.assertIn("Retry-After", headers)
        # Through the trusted proxy, each client its own: another is let through.
        forwarded = {"X-Forwarded-For": "127.0.0.7"}
        self.assertEqual(server.json("PUT", path, {"mobs": 9, "collected": 0}, key, forwarded)[0], 200)
        # Reads are never limited.
        self.assertEqual(server.json("GET", f"/api/pools/{pool}")[0], 200)

    def test_a_forwarded_address_from_an_untrusted_peer_is_not_believed(self):
        server = self.start("--write-rate", "0.001:1")
        pool, _ = self.new_pool(server)
        path = f"/api/pools/{pool}/players/anna"
        self.assertEqual(server.json("PUT", path, {"mobs": 1, "collected": 0}, "k" * 40)[0], 201)
        forwarded = {"X-Forwarded-For": "127.0.0.8"}
        self.assertEqual(server.json("PUT", path, {"mobs": 2, "collected": 0}, "k" * 40, forwarded)[0], 429)

    def test_the_page_is_served_with_its_own_policy_and_nothing_outside_it(self):
        server = self.start()
        status, headers, page = server.call("GET", "/")
        self.assertEqual(status, 200)
        with open(os.path.join(SITE, "index.html"), "rb") as index:
            self.assertEqual(page, index.read())
        with open(os.path.join(SITE, "_headers"), encoding="utf-8") as rules:
            policy = next(line.split(":", 1)[1].strip() for line in rules
                          if line.strip().startswith("Content-Security-Policy:"))
        self.assertEqual(headers["Content-Security-Policy"], policy)
        self.assertIn("connect-src 'self'", policy)
        self.assertEqual(headers["Content-Type"], "text/html; charset=utf-8")
        status, again, _ = server.call("GET", "/", headers={"If-None-Match": headers["ETag"]})
        self.assertEqual(status, 304)
        for path in ["/../CMakeLists.txt", "/%2e%2e/CMakeLists.txt", "/_headers", "/nothing.js"]:
            self.assertEqual(server.call("GET", path)[0], 404, path)
        self.assertEqual(server.call("POST", "/")[0], 405)
        status, headers, body = server.call("HEAD", "/sw.js")
        self.assertEqual((status, body), (200, b""))
        self.assertEqual(int(headers["Content-Length"]), os.path.getsize(os.path.join(SITE, "sw.js")))

    def test_metrics_count_requests_by_status(self):
        server = self.start()
        server.call("GET", "/api/pools/" + "0" * 32)
        server.call("GET", "/healthz")
        # A request is counted once its answer is written, which may be
        # after its client has read it.
        wait_until(lambda: b'tallowick_pool_requests_total{status="404"} 1\n' in server.call("GET", "/metrics")[2],
                   "the 404 counted")
        status, headers, metrics = server.call("GET", "/metrics")
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("text/plain; version=0.0.4"))
        text = metrics.decode()
        self.assertIn('tallowick_pool_requests_total{status="404"} 1\n', text)
        self.assertIn('tallowick_pool_request_seconds_bucket{le="+Inf"}', text)
        self.assertIn("tallowick_pool_storage_errors_total 0\n", text)
        # The connections before this one close as the server sees them end.
        wait_until(lambda: b"tallowick_pool_open_connections 1\n" in server.call("GET", "/metrics")[2],
                   "only the asking connection open")

    def test_a_stop_ends_cleanly_and_closes_idle_connections(self):
        server = self.start()
        pool, _ = self.new_pool(server)
        idle = server.raw()
        idle.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")
        self.assertIn(b"200 OK", idle.recv(65536))
        code, out, err = server.stop()
        self.assertEqual((code, err), (0, ""))
        self.assertIn("tallowick-pool: stopped", out)
        self.assertTrue(closed_by_server(idle))
        again = self.start()
        self.assertEqual(again.json("GET", f"/api/pools/{pool}")[0], 200)

    def test_every_answered_write_survives_kill_9(self):
        server = self.start("--write-rate", "100000:100000")
        pool, _ = self.new_pool(server)
        acknowledged = {}
        stop = threading.Event()

        def write(player):
            key = f"{player:040d}"
            mobs = 0
            while not stop.is_set():
                mobs += 1
                try:
                    status, _, _ = server.json("PUT", f"/api/pools/{pool}/players/p{player}",
                                               {"mobs": mobs, "collected": 0}, key)
                except (ConnectionError, http.client.HTTPException, OSError):
                    return
                if status in (200, 201):
                    acknowledged[player] = mobs
        writers = [threading.Thread(target=write, args=(player,)) for player in range(8)]
        for writer in writers:
            writer.start()
        wait_until(lambda: sum(acknowledged.values()) >= 200, "200 writes answered")
        server.process.kill()
        server.process.communicate()
        stop.set()
        for writer in writers:
            writer.join()
        again = self.start()
        status, read, _ = again.json("GET", f"/api/pools/{pool}")
        kept = {int(player["name"][1:]): player["mobs"] for player in read["players"]}
        for player, mobs in acknowledged.items():
            # What was answered is there; a write cut off unanswered may be too.
            self.assertIn(player, kept)
            self.assertGreaterEqual(kept[player], mobs)
            self.assertLessEqual(kept[player], mobs + 1)

    @unittest.skipIf(POSTGRES or "--postgres" in sys.argv, "SQLite only")
    def test_a_backup_made_while_serving_is_a_store_of_its_own(self):
        server = self.start("--write-rate", "100000:100000")
        pool, _ = self.new_pool(server)
        for mobs in (100, 200):
            server.json("PUT", f"/api/pools/{pool}/players/anna", {"mobs": mobs, "collected": 1}, "a" * 40)
        copy = os.path.join(self.data, "copy.sqlite3")
        made = subprocess.run([PROGRAM, "--data", self.data, "--backup", copy], capture_output=True, text=True,
                              timeout=PATIENCE)
        self.assertEqual(made.returncode, 0, made.stderr)
        # Never over a file already there.
        again = subprocess.run([PROGRAM, "--data", self.data, "--backup", copy], capture_output=True, text=True,
                               timeout=PATIENCE)
        self.assertEqual(again.returncode, 1)
        self.assertIn("exists already", again.stderr)
        # The copy, served on its own, holds the pool as it was.
        served_copy = os.path.join(self.data, "served-copy")
        os.mkdir(served_copy)
        os.rename(copy, os.path.join(served_copy, "pools.sqlite3"))
        other = Server(served_copy)
        self.servers.append(other)
        status, read, _ = other.json("GET", f"/api/pools/{pool}")
        self.assertEqual(read["players"], [{"name": "anna", "mobs": 200, "collected": 1}])

    @unittest.skipUnless(POSTGRES or "--postgres" in sys.argv, "PostgreSQL only")
    def test_postgres_stopped_under_load_is_503_then_served_again(self):
        server = self.start("--write-rate", "100000:100000")
        pool, _ = self.new_pool(server)
        statuses = []
        acknowledged = {}
        stop = threading.Event()

        def write():
            mobs = 0
            while not stop.is_set():
                mobs += 1
                status, _, headers = server.json("PUT", f"/api/pools/{pool}/players/anna",
                                                 {"mobs": mobs, "collected": 0}, "a" * 40)
                statuses.append(status)
                if status in (200, 201):
                    acknowledged["anna"] = mobs
                elif status == 503:
                    self.assertEqual(headers.get("Retry-After"), "1")
        writer = threading.Thread(target=write)
        writer.start()
        wait_until(lambda: len(statuses) >= 20, "writes before the stop")
        subprocess.run([os.environ["TALLOWICK_TEST_POSTGRES_STOP"]], check=True, capture_output=True)
        wait_until(lambda: 503 in statuses[-3:], "503 while PostgreSQL is stopped")
        self.assertEqual(server.json("GET", "/healthz")[0], 503)
        subprocess.run([os.environ["TALLOWICK_TEST_POSTGRES_START"]], check=True, capture_output=True)
        wait_until(lambda: statuses[-1] == 200 and statuses.count(503) > 0, "served again")
        stop.set()
        writer.join()
        self.assertTrue(set(statuses) <= {200, 201, 503}, set(statuses))
        status, read, _ = server.json("GET", f"/api/pools/{pool}")
        self.assertGreaterEqual(read["players"][0]["mobs"], acknowledged["anna"])
        _, _, metrics = server.call("GET", "/metrics")
        self.assertNotIn(b"tallowick_pool_storage_errors_total 0\n", metrics)

    def companion(self, *arguments):
        command = [*COMPANION_RUNNER, COMPANION, "--decimal-separator", ",", *arguments]
        ran = subprocess.run(command, capture_output=True, text=True, timeout=PATIENCE)
        if COMPANION_RUNNER and ran.returncode == 1 and not ran.stdout and not ran.stderr:
            # Wine now and then fails to start a program without a word.
            print(f"the companion did not start under {COMPANION_RUNNER[0]}; once more", file=sys.stderr)
            ran = subprocess.run(command, capture_output=True, text=True, timeout=PATIENCE)
        return ran

    @unittest.skipUnless("--companion" in sys.argv, "no companion given")
    def test_the_companion_sends_totals_and_prints_the_pool_as_its_pool_option_does(self):
        server = self.start()
        pool, _ = self.new_pool(server)
        url = f"http://{server.host}:{server.port}/api/pools/{pool}"
        anna_key = os.path.join(self.data, "anna.key")
        oleg_key = os.path.join(self.data, "oleg.key")
        sent = self.companion("--pool-server", url, "--send", "anna:9000:30", "--key-file", anna_key)
        self.assertEqual((sent.returncode, sent.stderr), (0, ""))
        if not COMPANION_RUNNER:
            # Under Wine the file's access is Windows', tested in PrivateFile.
            self.assertEqual(os.stat(anna_key).st_mode & 0o777, 0o600)
        self.companion("--pool-server", url, "--send", "Олег:9000:50", "--key-file", oleg_key)
        # Sent again with more: the totals replace, never add.
        self.companion("--pool-server", url, "--send", "anna:9500:31", "--key-file", anna_key)
        read = self.companion("--pool-server", url)
        local = self.companion("--pool", "anna:9500:31", "--pool", "Олег:9000:50")
        self.assertEqual(read.returncode, 0, read.stderr)
        self.assertEqual(read.stdout, local.stdout)
        self.assertEqual(len(read.stdout.splitlines()), 4)

        # Each failure a line on stderr, nothing on stdout: 2 for a refusal...
        taken = self.companion("--pool-server", url, "--send", "ANNA:1:0", "--key-file", oleg_key)
        self.assertEqual((taken.returncode, taken.stdout), (2, ""))
        self.assertEqual(taken.stderr,
                         "tallowick-report: the pool server answered 403: Игрок «anna» уже есть в пуле.\n")
        unknown = self.companion("--pool-server", url.replace(pool, "0" * 32))
        self.assertEqual((unknown.returncode, unknown.stdout), (2, ""))
        self.assertIn("Такого пула нет", unknown.stderr)
        with open(os.path.join(self.data, "bad.key"), "w", encoding="utf-8") as bad:
            bad.write("short\n")
        bad_key = self.companion("--pool-server", url, "--send", "zed:1:0", "--key-file", bad.name)
        self.assertEqual((bad_key.returncode, bad_key.stdout), (2, ""))
        # ... and 3 where no server answered: a closed port, or TLS to a plain server.
        server.stop()
        gone = self.companion("--pool-server", url)
        self.assertEqual((gone.returncode, gone.stdout), (3, ""))
        self.assertIn("could not be reached", gone.stderr)
        other = self.start()
        secure = f"https://{other.host}:{other.port}/api/pools/{pool}"
        plain = self.companion("--pool-server", secure)
        if "http:// addresses only" in self.companion("--help").stdout:
            # A build without TLS says so, and reaches for nothing.
            self.assertEqual((plain.returncode, plain.stdout), (2, ""))
            self.assertEqual(plain.stderr,
                             f"tallowick-report: this build reaches http:// addresses only, not {secure}.\n")
            return
        self.assertEqual((plain.returncode, plain.stdout), (3, ""))
        self.assertIn("TLS handshake", plain.stderr)


if __name__ == "__main__":
    PROGRAM, SITE = sys.argv[1], sys.argv[2]
    if "--companion" in sys.argv:
        COMPANION = sys.argv[sys.argv.index("--companion") + 1]
    if "--companion-runner" in sys.argv:
        COMPANION_RUNNER = [sys.argv[sys.argv.index("--companion-runner") + 1]]
    if "--postgres" in sys.argv:
        POSTGRES = os.environ["TALLOWICK_TEST_POSTGRES"]
    only = ["-k", sys.argv[sys.argv.index("--only") + 1]] if "--only" in sys.argv else []
    unittest.main(argv=[sys.argv[0], "-v", *only])
