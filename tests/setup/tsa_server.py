#!/usr/bin/env python3
"""tsa_server.py CONFIG LOG_FILE [FAIL_FIRST] [LIFETIME]

An RFC 3161 time-stamp authority on 127.0.0.1 for the signing test: each
POSTed request goes to `openssl ts -reply -config CONFIG`, and the reply goes
back as application/timestamp-reply. Once it listens it prints one line,
"PORT CLOSED_PORT": its port, picked by the system, and a port it holds
bound without listening, which refuses every connection and which no other
program can take while the server runs. Each request adds one line to
LOG_FILE. The first FAIL_FIRST requests get HTTP 503, as a busy public
authority answers now and then. The server stops by itself after LIFETIME
seconds (120 by default).
"""
import http.server
import os
import socket
import subprocess
import sys
import tempfile
import threading

config, log_file = sys.argv[1:3]
fail_first = int(sys.argv[3]) if len(sys.argv) > 3 else 0
lifetime = float(sys.argv[4]) if len(sys.argv) > 4 else 120.0
served = 0


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        global served
        served += 1
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if served <= fail_first:
            self.log("busy")
            self.send_error(503)
            return
        with tempfile.TemporaryDirectory() as tmp:
            qfile = os.path.join(tmp, "query.tsq")
            rfile = os.path.join(tmp, "reply.tsr")
            with open(qfile, "wb") as f:
                f.write(query)
            done = subprocess.run(
                ["openssl", "ts", "-reply", "-config", config,
                 "-queryfile", qfile, "-out", rfile],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if done.returncode != 0:
                self.log("openssl failed: " + done.stderr.decode(errors="replace").strip())
                self.send_error(500)
                return
            with open(rfile, "rb") as f:
                reply = f.read()
        self.log("stamped")
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log(self, what):
        with open(log_file, "a") as f:
            f.write(f"{self.command} {self.path} {what}\n")

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
closed = socket.socket()
closed.bind(("127.0.0.1", 0))
threading.Timer(lifetime, server.shutdown).start()
print(server.server_address[1], closed.getsockname()[1], flush=True)
server.serve_forever()
