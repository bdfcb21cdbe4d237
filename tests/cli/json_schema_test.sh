#!/usr/bin/env bash
# Runs json_schema_check.py with a Python 3 that has jsonschema (Debian: python3-jsonschema);
# without one the test is skipped (status 77), never passed.
# Usage: json_schema_test.sh CLI DATA SCHEMAS
set -uo pipefail
here=$(dirname "$0")
# Debian's own Python first: a python3 earlier on PATH (pyenv, a venv) may lack Debian's modules.
for python in /usr/bin/python3 python3; do
  if command -v "$python" >/dev/null 2>&1 &&
    "$python" -c 'from jsonschema import Draft202012Validator' 2>/dev/null; then
    exec "$python" "$here/json_schema_check.py" "$@"
  fi
done
echo "SKIPPED, no Python 3 with jsonschema 2020-12 support: apt-get install python3-jsonschema"
exit 77
