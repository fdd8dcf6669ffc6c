#!/usr/bin/env python3
"""Runs end-to-end scenarios against the real standalone program.

    run_e2e.py --app build/Vastrel_artefacts/Release/Standalone/Vastrel [--artifacts DIR]
               [--vst3 BUNDLE --juce-host PROGRAM --x11-host PROGRAM]
               [--keep] [--only NAME] [--deadline SECONDS] [scenarios/shell.py ...]

Without scenario files every file in scenarios/ runs. The scenarios of the plug-in in a host's
window need the bundle and the two test hosts (tests/juce-host, tests/x11-host). Each scenario gets its own X server, window
manager and HOME (see vastrel_e2e.py). On a failure the scenario's screenshots and logs stay in
DIR/<scenario>/ (default: e2e-artifacts in the current folder); --keep keeps them always.

A scenario that runs past --deadline fails and is cleaned up like any other failure, as is one
interrupted by SIGTERM or SIGINT; the processes a scenario starts also end when this program is
killed outright.
"""

import argparse
import glob
import importlib.util
import os
import signal
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree by the runs ctest starts side by side

import vastrel_e2e  # noqa: E402


def load_scenarios(paths):
    scenarios = []
    for path in paths:
        name = os.path.splitext(os.path.basename(path))[0]
        spec = importlib.util.spec_from_file_location("scenarios_" + name, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        for attribute in sorted(dir(module)):
            if attribute.startswith("scenario_"):
                scenarios.append((name + "." + attribute[len("scenario_"):], getattr(module, attribute)))
    return scenarios


class Interrupted(Exception):
    pass


def _interrupt(signum, frame):
    raise Interrupted("stopped by %s" % signal.Signals(signum).name)


def _run_past_deadline(signum, frame):
    raise vastrel_e2e.ScenarioFailure("the scenario ran past its deadline")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True, help="the standalone program")
    parser.add_argument("--vst3", help="the plug-in's bundle, for the scenarios in a host's window")
    parser.add_argument("--juce-host", help="the window host made with JUCE's own VST3 hosting")
    parser.add_argument("--x11-host", help="the window host of plain Xlib")
    parser.add_argument("--artifacts", default="e2e-artifacts")
    parser.add_argument("--keep", action="store_true", help="keep screenshots of passing scenarios too")
    parser.add_argument("--only", help="run only the scenario of this name (file.scenario), or those containing it")
    parser.add_argument("--deadline", type=float, default=0, help="fail a scenario that runs longer (seconds)")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()

    files = args.files or sorted(glob.glob(os.path.join(HERE, "scenarios", "*.py")))
    scenarios = load_scenarios(files)
    if args.only:
        exact = [s for s in scenarios if s[0] == args.only]
        scenarios = exact or [s for s in scenarios if args.only in s[0]]
    if not scenarios:
        print("no scenarios to run")
        return 1

    app = os.path.abspath(args.app)
    plugin = vastrel_e2e.Plugin(args.vst3, {"juce": args.juce_host, "x11": args.x11_host})
    signal.signal(signal.SIGTERM, _interrupt)
    signal.signal(signal.SIGINT, _interrupt)
    signal.signal(signal.SIGALRM, _run_past_deadline)
    failures = 0
    for name, scenario in scenarios:
        started = time.monotonic()
        artifacts = os.path.abspath(os.path.join(args.artifacts, name))
        session = None
        passed = False
        interrupted = False
        try:
            if args.deadline > 0:
                signal.setitimer(signal.ITIMER_REAL, args.deadline)
            session = vastrel_e2e.Session(app, artifacts, plugin=plugin)
            scenario(session)
            passed = True
        except Exception as failure:  # a failed check, a timeout or a broken tool: all fail the scenario
            traceback.print_exc()
            interrupted = isinstance(failure, Interrupted)
            if session is not None:
                for index, running in enumerate(session.apps):
                    if running.process.poll() is None:
                        try:
                            running.screenshot("at-failure-%d" % index)
                        except Exception:
                            pass
                try:  # the whole screen too: a dialog or menu lies outside the program's window
                    session.screenshot_screen("at-failure-screen")
                except Exception:
                    pass
        finally:
            signal.setitimer(signal.ITIMER_REAL, 0)
            if session is not None:
                session.close(keep_artifacts=args.keep or not passed)
        print("%s %s (%.1f s)%s" % ("PASS" if passed else "FAIL", name, time.monotonic() - started,
                                    "" if passed else "  artifacts: " + artifacts), flush=True)
        failures += 0 if passed else 1
        if interrupted:
            break

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
