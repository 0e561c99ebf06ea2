#!/usr/bin/env python3
"""cartela-tool convert as a whole process, beside glibc's iconv, ICU's uconv and cat.

    bench/convert_throughput.py [BUILD_FOLDER] [--runs N]     (default: build-bench, 7 runs)

Each comparison reads the same 256 MiB file and writes a file of the same folder; the two
commands run in turn (A B A B ...), so that both meet the machine in the same state, and the
medians of the wall time, the processor time (user + system) and the peak resident memory of
each are printed with the ratio of the wall times taken pair by pair. The outputs are checked to
be the same bytes first. The last comparison streams 1 GiB through a pipe into convert and
compares its peak memory with that of cartela-tool list.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

PAGE = "US English (37)"


def high_water_mark(pid):
    """The peak resident memory (KiB) of the program that the process runs now, since its exec."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return 0


def run(argv, stdin=None, stdout=None, feed=None):
    """Runs argv; (wall seconds, cpu seconds, peak MiB) of that process alone. The peak is read
    from /proc while it runs, as often as it can be read (a sample takes some microseconds): the
    kernel's own count for a finished child would include this script's memory at the fork."""
    start = time.monotonic()
    producer = subprocess.Popen(feed, stdout=subprocess.PIPE) if feed else None
    with open(stdin, "rb") if stdin else open(os.devnull, "rb") as source, \
            open(stdout or os.devnull, "wb") as target:
        process = subprocess.Popen(argv, stdin=producer.stdout if producer else source, stdout=target)
        if producer:
            producer.stdout.close()
        peak = 0
        while True:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            peak = max(peak, high_water_mark(process.pid))
        process.returncode = os.waitstatus_to_exitcode(status)
    if producer:
        producer.wait()
    wall = time.monotonic() - start
    if process.returncode != 0:
        sys.exit(f"convert_throughput: {' '.join(argv)} ended with {process.returncode}")
    return wall, usage.ru_utime + usage.ru_stime, peak / 1024.0


def compare(title, a, b, runs):
    print(f"== {title}")
    for command in (a, b):  # one run each unseen: caches and page cache warm
        run(**command)
    results = {"A": [], "B": []}
    for _ in range(runs):
        results["A"].append(run(**a))
        results["B"].append(run(**b))
    for name, command in (("A", a), ("B", b)):
        walls, cpus, peaks = zip(*results[name])
        print(f"  {name} {' '.join(command['argv'])[:90]}")
        print(f"    wall {statistics.median(walls):.3f} s (min {min(walls):.3f}, max {max(walls):.3f})"
              f"  cpu {statistics.median(cpus):.3f} s  peak {statistics.median(peaks):.1f} MiB")
    ratios = [x[0] / y[0] for x, y in zip(results["A"], results["B"])]
    print(f"  A/B wall {statistics.median(ratios):.3f} (min {min(ratios):.3f}, max {max(ratios):.3f})\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build-bench")
    parser.add_argument("--runs", type=int, default=7)
    options = parser.parse_args()
    tool = os.path.join(os.path.realpath(options.build), "bin", "run-demo-tool")
    if not os.access(tool, os.X_OK):
        sys.exit(f"convert_throughput: {tool} is missing; build the folder first")

    with tempfile.TemporaryDirectory(prefix="convert-bench.") as work:
        os.chdir(work)
        # Every byte value in no order: ISO-8859-1 and IBM037 both have all 256.
        with open("in.bin", "wb") as out:
            for _ in range(256):
                out.write(os.urandom(1 << 20))
        # UTF-8 text of Latin-1 letters, about one character in seven two bytes long.
        random.seed(26)
        letters = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ 0123456789 .,;äöüßéèàçñ"
        line = ("".join(random.choice(letters) for _ in range(4095)) + "\n").encode()
        with open("in.txt", "wb") as out:
            for _ in range((256 << 20) // len(line) + 1):
                out.write(line)

        convert = [tool, "convert", PAGE, "--to-ebcdic"]
        checks = [
            (convert + ["in.bin"], ["iconv", "-f", "ISO-8859-1", "-t", "IBM037", "in.bin"]),
            (convert + ["in.bin"], ["uconv", "-f", "ISO-8859-1", "-t", "ibm-37", "in.bin"]),
            (convert + ["--from-encoding", "utf-8", "in.txt"], ["iconv", "-f", "UTF-8", "-t", "IBM037", "in.txt"]),
            (convert + ["--from-encoding", "utf-8", "in.txt"], ["uconv", "-f", "UTF-8", "-t", "ibm-37", "in.txt"]),
        ]
        for mine, theirs in checks:
            run(mine, stdout="a.out")
            run(theirs, stdout="b.out")
            if subprocess.run(["cmp", "-s", "a.out", "b.out"]).returncode != 0:
                sys.exit(f"convert_throughput: {' '.join(theirs)} gives other bytes")

        def to(argv, out="a.out"):
            return {"argv": argv, "stdout": out}

        bytes_a = to(convert + ["in.bin"])
        compare("convert vs iconv", bytes_a, to(checks[0][1], "b.out"), options.runs)
        compare("convert vs uconv", bytes_a, to(checks[1][1], "b.out"), options.runs)
        compare("convert vs cat", bytes_a, to(["cat", "in.bin"], "b.out"), options.runs)
        compare("convert to OUT (temporary file, fsync, rename) vs cat",
                to(convert + ["in.bin", "a.out"], None), to(["cat", "in.bin"], "b.out"), options.runs)
        text_a = to(checks[2][0])
        compare("convert --from-encoding utf-8 vs iconv -f UTF-8", text_a, to(checks[2][1], "b.out"), options.runs)
        compare("convert --from-encoding utf-8 vs uconv -f UTF-8", text_a, to(checks[3][1], "b.out"), options.runs)
        for name in ("a.out", "b.out"):
            os.remove(name)
        compare("peak memory: convert of a 1 GiB stream vs list",
                {"argv": convert, "feed": ["head", "-c", "1G", "/dev/zero"]}, {"argv": [tool, "list"]},
                options.runs)


if __name__ == "__main__":
    main()
