#!/usr/bin/env python3
"""Output throughput of the engine beside Jinja2 and GNU m4 on equivalent templates.

Generates wizards of 2,000, 20,000 and 200,000 lines (three names a line, whose values are
defined or defaulted fill-in prompts, and conditional blocks), their Jinja2 and m4
equivalents, then times in one run:
  - our compile-only and all-defaults normal runs (build/bench/bench_engine),
  - Jinja2 compile and render, timed apart,
  - m4 expanding the macro file (process included),
and the peak memory of kvrnrun on the largest wizard.

  /usr/bin/python3 bench/engine_throughput.py [--lines 2000,20000,200000]
Needs python3-jinja2 and m4 (Debian packages) and a build in build/.
"""
import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BLOCK = 10  # lines per conditional block


def template(lines, header, line, opening, closing):
    """Header lines, then `lines` lines in conditional blocks of BLOCK lines."""
    out = list(header)
    for i in range(lines):
        if i % BLOCK == 0:
            out.append(opening)
        out.append(line.format(i=i))
        if i % BLOCK == BLOCK - 1 or i == lines - 1:
            out += closing
    return '\r\n'.join(out) + '\r\n'


def wizard(lines):
    return template(lines,
                    ['<PROMPT> FB,Alpha,"First name?","alpha"',
                     '<PROMPT> FB,Beta,"Second name?","beta"',
                     '<DEFINE> Gamma = "gamma"',
                     '<PROMPT> YN,Flag,"Include the blocks?",Yes'],
                    'Line {i}: <Alpha> and <Beta> with <Gamma>;',
                    '<IF> Flag THEN', ['<ELSE>', 'skipped', '<ENDIF>'])


def jinja(lines):
    return template(lines, ["{% set gamma = 'gamma' %}"],
                    'Line {i}: {{{{ alpha }}}} and {{{{ beta }}}} with {{{{ gamma }}}};',
                    '{% if flag %}', ['{% else %}', 'skipped', '{% endif %}'])


def m4(lines):
    return template(lines,
                    ["define(`Alpha',`alpha')define(`Beta',`beta')define(`Gamma',`gamma')"
                     "define(`Flag',`1')dnl"],
                    'Line {i}: Alpha and Beta with Gamma;',
                    "ifelse(Flag,`1',`dnl", ["',`skipped')dnl"])


def best(fn, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        result = fn()
        times.append(time.perf_counter() - start)
    return min(times), result


def peak_rss_mb(cmd):
    """Peak resident memory of a command, in MB, measured in a child of a fresh child."""
    probe = ('import resource,subprocess,sys;'
             'subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,check=False);'
             'print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)')
    out = subprocess.run([sys.executable, '-c', probe] + cmd, capture_output=True, text=True)
    return int(out.stdout.strip()) / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--lines', default='2000,20000,200000')
    args = parser.parse_args()
    sizes = [int(n) for n in args.lines.split(',')]
    import jinja2

    with tempfile.TemporaryDirectory() as work:
        for n in sizes:
            for name, make in (('wizard', wizard), ('template', jinja), ('macros', m4)):
                ext = {'wizard': 'txt', 'template': 'j2', 'macros': 'm4'}[name]
                with open(os.path.join(work, f'{name}-{n}.{ext}'), 'w', newline='') as f:
                    f.write(make(n))

        bench = os.path.join(ROOT, 'build', 'bench', 'bench_engine')
        env = dict(os.environ, KVRN_BENCH_DIR=work)
        report = subprocess.run([bench, '--benchmark_format=json'], env=env, check=True,
                                capture_output=True, text=True)
        ours = {}
        for b in json.loads(report.stdout)['benchmarks']:
            kind, n = b['name'].split('/')[:2]
            ours[(kind, int(n))] = (b['real_time'] / 1000, b['bytes_per_second'] / 1e6)

        rows = []
        for n in sizes:
            text = open(os.path.join(work, f'template-{n}.j2'), newline='').read()
            env_j = jinja2.Environment(trim_blocks=True, keep_trailing_newline=True)
            compile_s, template = best(lambda: env_j.from_string(text), 3)
            render_s, output = best(lambda: template.render(alpha='alpha', beta='beta',
                                                            flag=True), 5)
            jinja_bytes = len(output.encode())
            macros = os.path.join(work, f'macros-{n}.m4')
            m4_s, out = best(lambda: subprocess.run(['m4', macros], capture_output=True,
                                                    check=True).stdout, 3)
            rows.append((n, ours[('BM_CompileOnly', n)], ours[('BM_NormalRun', n)],
                         compile_s, render_s, jinja_bytes / render_s / 1e6,
                         m4_s, len(out) / m4_s / 1e6))

        largest = max(sizes)
        kvrnrun = os.path.join(ROOT, 'build', 'bin', 'kvrnrun')
        catalog = os.path.join(work, 'bench.mdb')
        subprocess.run([os.path.join(ROOT, 'build', 'bin', 'kvrncat'), 'build',
                        os.path.join(ROOT, 'catalog'), catalog], check=True,
                       capture_output=True)
        rss = peak_rss_mb([kvrnrun, '--catalog', catalog, '--text',
                           os.path.join(work, f'wizard-{largest}.txt')])

    print(f"{'lines':>8} | {'ours compile':>18} | {'ours normal run':>18} | "
          f"{'jinja2 compile':>14} | {'jinja2 render':>18} | {'m4':>18}")
    for n, (cs, cmb), (ns, nmb), jc, jr, jmb, ms, mmb in rows:
        print(f"{n:>8} | {cs*1000:8.1f} ms {cmb:5.1f} MB/s | {ns*1000:8.1f} ms {nmb:5.1f} MB/s | "
              f"{jc*1000:11.1f} ms | {jr*1000:8.1f} ms {jmb:5.1f} MB/s | "
              f"{ms*1000:8.1f} ms {mmb:5.1f} MB/s")
    first, last = rows[0], rows[-1]
    print(f"normal-run throughput at {last[0]} lines is {last[2][1] / first[2][1] * 100:.0f}% "
          f"of that at {first[0]} lines")
    print(f"peak memory of kvrnrun on the {largest}-line wizard: {rss:.1f} MB")


if __name__ == '__main__':
    main()
