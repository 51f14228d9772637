#!/usr/bin/env python3
"""The engine as users run it: kvrnrun as a whole process beside Jinja2's render and GNU m4.

Uses the templates of engine_throughput.py (three names a line, conditional blocks of ten
lines) at 1 (one body line), 2,000, 200,000 and 1,000,000 lines and times, pinned to one
processor with taskset, in interleaved rounds:
  - kvrnrun --text, a normal run (no answers: every question takes its default) and a
    compile-only run, each a whole process with its output to /dev/null,
  - GNU m4 expanding the macro file, a whole process,
  - Jinja2 rendering the template in a process of its own that compiled it beforehand
    (the compile left out; skipped above --jinja-max lines, where it takes minutes),
and prints the medians, the ratios, the peak memory of each process (GNU time), and the time per line
once the start-up (the one-line run) is taken off.

  /usr/bin/python3 bench/engine_process.py [--lines 1,2000,200000,1000000] [--rounds 7]
      [--cpu 2] [--kvrnrun build/bin/kvrnrun]
Needs python3-jinja2 and m4 (Debian packages) and a build in build/.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engine_throughput import ROOT, jinja, m4, wizard  # noqa: E402

# Runs in a pinned child: compiles the template once, then renders it each time a line
# arrives on standard input and answers with the seconds the render took.
RENDERER = r'''
import sys, time, jinja2
text = open(sys.argv[1], newline='').read()
template = jinja2.Environment(trim_blocks=True, keep_trailing_newline=True).from_string(text)
print('ready', flush=True)
for _ in sys.stdin:
    start = time.perf_counter()
    out = template.render(alpha='alpha', beta='beta', flag=True)
    print(time.perf_counter() - start, len(out.encode()), flush=True)
'''


def run_process(cmd):
    """Wall time in seconds of one whole process."""
    start = time.perf_counter()
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed: {done.stderr.decode(errors='replace')}")
    return elapsed


def peak_mb(cmd):
    """Peak resident memory in MB of one whole process, as GNU time reports it (a fork of
    this interpreter would report the interpreter's own size at least)."""
    with tempfile.NamedTemporaryFile('r') as report:
        subprocess.run(['/usr/bin/time', '-f', '%M', '-o', report.name] + cmd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1]) / 1024


class Renderer:
    def __init__(self, pin, path):
        self.child = subprocess.Popen(pin + [sys.executable, '-c', RENDERER, path],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.child.stdout.readline().strip() != 'ready':
            sys.exit('the Jinja2 renderer did not start')

    def render(self):
        self.child.stdin.write('render\n')
        self.child.stdin.flush()
        seconds, size = self.child.stdout.readline().split()
        return float(seconds), int(size)

    def close(self):
        self.child.stdin.close()
        self.child.wait()


def write(path, text):
    with open(path, 'w', newline='') as f:
        f.write(text)
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--lines', default='1,2000,200000,1000000')
    parser.add_argument('--rounds', type=int, default=7)
    parser.add_argument('--cpu', type=int, default=2)
    parser.add_argument('--jinja-max', type=int, default=200000)
    parser.add_argument('--kvrnrun', default=os.path.join(ROOT, 'build', 'bin', 'kvrnrun'))
    args = parser.parse_args()
    sizes = [int(n) for n in args.lines.split(',')]
    pin = ['taskset', '-c', str(args.cpu)]

    with tempfile.TemporaryDirectory() as work:
        catalog = os.path.join(work, 'bench.mdb')
        subprocess.run([os.path.join(ROOT, 'build', 'bin', 'kvrncat'), 'build',
                        os.path.join(ROOT, 'catalog'), catalog], check=True,
                       capture_output=True)
        rows = {}
        for n in sizes:
            wiz = write(os.path.join(work, f'wizard-{n}.txt'), wizard(n))
            mac = write(os.path.join(work, f'macros-{n}.m4'), m4(n))
            ours = pin + [args.kvrnrun, '--catalog', catalog, '--text', wiz]
            commands = {'ours': ours, 'ours compile': ours[:-2] + ['--compile'] + ours[-2:],
                        'm4': pin + ['m4', mac]}
            renderer = None
            if n <= args.jinja_max:
                print(f'compiling the {n}-line Jinja2 template ...', file=sys.stderr)
                renderer = Renderer(pin, write(os.path.join(work, f'template-{n}.j2'),
                                               jinja(n)))
            times = {name: [] for name in list(commands) + ['jinja2 render']}
            peaks = {name: peak_mb(cmd) for name, cmd in commands.items()}
            for _ in range(args.rounds):
                for name, cmd in commands.items():
                    times[name].append(run_process(cmd))
                if renderer:
                    times['jinja2 render'].append(renderer.render()[0])
            if renderer:
                renderer.close()
            size = os.path.getsize(wiz)
            rows[n] = ({k: statistics.median(v) for k, v in times.items() if v}, peaks, size)

    print(f"{'lines':>8} | {'ours':>9} | {'compile':>9} | {'m4':>9} | {'jinja2':>9} | "
          f"{'ours/m4':>7} | {'comp/m4':>7} | {'ours/j2':>7} | "
          f"{'peak ours':>9} | {'peak comp':>9} | {'peak m4':>8}")
    for n, (t, peak, _) in rows.items():
        j = t.get('jinja2 render')
        js = f'{j * 1000:6.1f} ms' if j else f"{'-':>9}"
        jr = f"{t['ours'] / j:7.2f}" if j else f"{'-':>7}"
        print(f"{n:>8} | {t['ours'] * 1000:6.1f} ms | {t['ours compile'] * 1000:6.1f} ms | "
              f"{t['m4'] * 1000:6.1f} ms | {js} | {t['ours'] / t['m4']:7.2f} | "
              f"{t['ours compile'] / t['m4']:7.2f} | {jr} | {peak['ours']:6.1f} MB | "
              f"{peak['ours compile']:6.1f} MB | {peak['m4']:5.1f} MB")
    if 1 in rows and len(rows) > 2:
        start = rows[1][0]
        print('time per line, the one-line run taken off:')
        for kind in ('ours', 'ours compile', 'm4'):
            per = {n: (t[kind] - start[kind]) / n * 1e9 for n, (t, _, _) in rows.items()
                   if n > 1}
            spread = max(per.values()) / min(per.values())
            print(f"  {kind:>12}: " + ', '.join(f'{n}: {v:.0f} ns' for n, v in per.items())
                  + f'  (largest/smallest {spread:.2f})')


if __name__ == '__main__':
    main()
