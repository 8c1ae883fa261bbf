# SPDX-License-Identifier: GPL-3.0-or-later
"""What the bench reads of a running process from /proc, and the virtual display it runs on."""
import os
import re
import select
import signal
import subprocess
import threading
import time

TICK = os.sysconf("SC_CLK_TCK")
SHARED_OBJECT = re.compile(r"\.so(\.[0-9.]+)?$")


def mapped_libraries(pid):
    """Distinct shared objects mapped into the process."""
    found = set()
    with open("/proc/%d/maps" % pid) as f:
        for line in f:
            parts = line.split(None, 5)
            if len(parts) == 6 and SHARED_OBJECT.search(parts[5].strip()):
                found.add(parts[5].strip())
    return len(found)


def peak_rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return None


def thread_cpu_seconds(pid, tid):
    """CPU of one thread: the scheduler's nanoseconds where the kernel keeps them, else ticks."""
    try:
        with open("/proc/%d/task/%d/schedstat" % (pid, tid)) as f:
            ns = int(f.read().split()[0])
        if ns:
            return ns / 1e9
    except (OSError, ValueError, IndexError):
        pass
    with open("/proc/%d/task/%d/stat" % (pid, tid)) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def process_cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def context_switches(pid):
    """tid -> voluntary + involuntary context switches, for every thread of the process."""
    counts = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                n = 0
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        n += int(line.split()[1])
            counts[int(tid)] = n
        except OSError:
            pass  # the thread ended meanwhile
    return counts


class Idle:
    """CPU and wake-ups of a process over a stretch of time; start() then stop()."""

    def __init__(self, pid):
        self.pid = pid

    def start(self):
        self.t0 = time.monotonic()
        self.main0 = thread_cpu_seconds(self.pid, self.pid)
        self.all0 = process_cpu_seconds(self.pid)
        self.cs0 = context_switches(self.pid)

    def stop(self):
        t = time.monotonic() - self.t0
        main = thread_cpu_seconds(self.pid, self.pid) - self.main0
        whole = process_cpu_seconds(self.pid) - self.all0
        cs1 = context_switches(self.pid)
        # A thread started meanwhile counts from zero.
        wakeups = sum(n - self.cs0.get(tid, 0) for tid, n in cs1.items())
        return {"main_pct": 100 * main / t, "process_pct": 100 * whole / t, "wakeups_per_s": wakeups / t,
                "threads": len(cs1)}


class Display:
    """A private Xvfb server; its number comes back through -displayfd."""

    def __init__(self, size="2400x4000x24"):
        self.size = size

    def __enter__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", self.size, "-nolisten", "tcp"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(r)
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


class Launched:
    """A window program on the display, timed from the fork to its "first frame:" line on stderr,
    the shared objects it has mapped read at that moment; stopped on exit."""

    def __init__(self, argv, display, size, env=None):
        e = dict(os.environ, DISPLAY=display, KAKERA_REPORT_FIRST_FRAME="1", KAKERA_WINDOW_SIZE=size)
        e.pop("WAYLAND_DISPLAY", None)
        e.update(env or {})
        self.forked = time.monotonic()
        self.proc = subprocess.Popen(argv, env=e, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.first_ms = self.libraries = None

    def wait_first_frame(self, timeout=20):
        deadline = time.monotonic() + timeout
        while (left := deadline - time.monotonic()) > 0:
            if not select.select([self.proc.stderr], [], [], left)[0]:
                break
            line = self.proc.stderr.readline()
            if not line:
                break
            if line.startswith("first frame:"):
                self.first_ms = 1000 * (time.monotonic() - self.forked)
                self.libraries = mapped_libraries(self.proc.pid)
                # Later lines must not fill the pipe and stop the program.
                threading.Thread(target=self.proc.stderr.read, daemon=True).start()
                break
        return self.first_ms

    def alive(self):
        return self.proc.poll() is None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
