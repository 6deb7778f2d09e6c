"""One `vantelo --bridge-stdio` process and its JSON-lines conversation,
shared by the crash tests."""

import json
import os
import selectors
import signal
import subprocess
import time


class Bridge:
    """One `vantelo --bridge-stdio` process and its JSON-lines conversation."""

    def __init__(self, executable, env):
        self.process = subprocess.Popen(
            [executable, "--bridge-stdio"],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            env=env,
        )
        self.next_id = 0
        self.buffer = b""
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.process.stdout, selectors.EVENT_READ)
        os.set_blocking(self.process.stdout.fileno(), False)

    def send(self, cmd, args):
        self.next_id += 1
        line = json.dumps({"id": self.next_id, "cmd": cmd, "args": args}) + "\n"
        self.process.stdin.write(line.encode())
        self.process.stdin.flush()
        return self.next_id

    def replies(self, timeout):
        """Replies that arrive within `timeout` seconds."""
        if not self.selector.select(timeout):
            return []
        chunk = self.process.stdout.read()
        if not chunk:
            return []
        self.buffer += chunk
        *lines, self.buffer = self.buffer.split(b"\n")
        return [json.loads(line) for line in lines if line.strip()]

    def call(self, cmd, args, timeout=10):
        wanted = self.send(cmd, args)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for reply in self.replies(0.1):
                if reply.get("id") == wanted:
                    if "ok" not in reply:
                        raise RuntimeError(f"{cmd} failed: {reply}")
                    return reply["ok"]
        raise RuntimeError(f"no reply to {cmd}")

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        self.selector.close()
        for stream in (self.process.stdin, self.process.stdout):
            try:
                stream.close()
            except OSError:
                pass  # the pipe to a killed process may refuse its last flush

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.selector.close()
        self.process.stdout.close()
