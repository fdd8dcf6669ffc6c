#!/usr/bin/env python3
"""Runs end-to-end scenarios against the real standalone program.

    run_e2e.py --app build/Vastrel_artefacts/Release/Standalone/Vastrel [--artifacts DIR]
               [--keep] [--only NAME] [scenarios/shell.py ...]

Without scenario files every file in scenarios/ runs. Each scenario gets its own X server, window
manager and HOME (see vastrel_e2e.py). On a failure the scenario's screenshots and logs stay in
DIR/<scenario>/ (default: e2e-artifacts in the current folder); --keep keeps them always.
"""

import argparse
import glob
import importlib.util
import os
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True, help="the standalone program")
    parser.add_argument("--artifacts", default="e2e-artifacts")
    parser.add_argument("--keep", action="store_true", help="keep screenshots of passing scenarios too")
    parser.add_argument("--only", help="run only scenarios whose name contains this")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()

    files = args.files or sorted(glob.glob(os.path.join(HERE, "scenarios", "*.py")))
    scenarios = [s for s in load_scenarios(files) if not args.only or args.only in s[0]]
    if not scenarios:
        print("no scenarios to run")
        return 1

    app = os.path.abspath(args.app)
    failures = 0
    for name, scenario in scenarios:
        started = time.monotonic()
        artifacts = os.path.abspath(os.path.join(args.artifacts, name))
        session = None
        passed = False
        try:
            session = vastrel_e2e.Session(app, artifacts)
            scenario(session)
            passed = True
        except Exception:  # a failed check, a timeout or a broken tool: all fail the scenario
            traceback.print_exc()
            if session is not None:
                for index, running in enumerate(session.apps):
                    if running.process.poll() is None:
                        try:
                            running.screenshot("at-failure-%d" % index)
                        except Exception:
                            pass
        finally:
            if session is not None:
                session.close(keep_artifacts=args.keep or not passed)
        print("%s %s (%.1f s)%s" % ("PASS" if passed else "FAIL", name, time.monotonic() - started,
                                    "" if passed else "  artifacts: " + artifacts), flush=True)
        failures += 0 if passed else 1

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
