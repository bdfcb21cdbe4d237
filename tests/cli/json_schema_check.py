"""Holds the comparer's JSON outputs to the schemas in docs/schema/.

Runs cotejotabs-cli on every golden case that asks for --format json (as the golden test runs
it: the case's arguments, an empty folder as the current one) and validates what it writes
against the schema of its "kind". Before that, a table of strays, each a golden output with one
thing broken, must be rejected: a schema that lets anything through would pass the outputs too.

Usage: json_schema_check.py CLI DATA SCHEMAS
"""

import copy
import json
import pathlib
import re
import subprocess
import sys
import tempfile

from jsonschema import Draft202012Validator, RefResolver

# --format and any start of it, with its value attached or in the next argument.
FORMAT_OPTION = re.compile(r"--f(?:o(?:r(?:m(?:a(?:t)?)?)?)?)?(?:=(.*))?")

DELETE = object()

# (kind, where, new value): a golden output of that kind with the value at "where" replaced
# (or the key deleted) must fail its schema. Each entry must find an output to break.
STRAYS = [
    ("comparison", ["format_version"], 2),
    ("comparison", ["exit_status"], DELETE),
    ("comparison", ["exit_status"], 2),
    ("comparison", ["tables", 0, "diferentes"], "*"),
    ("comparison", ["tables", 0, "campos1"], -1),
    ("comparison", ["tables", 0, "tabla"], "ARTICULOS_CON_NOMBRE_LARGO"),
    ("comparison", ["only_in_module1"], "LOCALIDADES"),
    ("comparison", ["taken_for_one", 0], ["VISTAPEDIDOSCLIENTES"]),
    ("comparison", ["totals", "unlisted"], DELETE),
    ("summary", ["rows", 0, "fila"], 0),
    ("summary", ["rows", 0, "tabla1"], "Mixed case"),
    ("summary", ["rows", 0, "dif"], DELETE),
    ("aligned", ["rows", 0, "tipo"], "moved"),
    ("aligned", ["rows", 0, "linea1"], None),
    ("aligned", ["totals", "only2"], DELETE),
    ("changes", ["regions"], [True]),
    ("changes", ["tables", 0, "changes", 0, "kind"], "comment_changed"),
    ("changes", ["tables", 0, "changes", 0, "line1"], None),
    ("changes", ["tables_added", 0, "line"], DELETE),
    ("changes", ["changed"], "yes"),
    ("folders", ["exit_status"], 3),
    ("folders", ["modules", 0, "status"], "unchanged"),
    ("folders", ["modules", 0, "tables_added"], DELETE),
    ("folders", ["modules", 2, "report", "tables", 0, "changes", 0, "kind"], "field_renamed"),
    ("folders", ["modules", 2, "status"], "same"),
    ("folders", ["modules", 0, "error"], DELETE),
    ("solution", ["tables", 0, "declared_by"], ["datos.clw"]),
    ("solution", ["tables", 2, "compared", 1, "agrees"], True),
    ("solution", ["tables", 2, "compared", 1, "changes", 0, "line2"], "25"),
    ("solution", ["tables", 0, "owner_line"], DELETE),
    ("solution", ["totals", "without_one_owner"], DELETE),
    ("unmerged", ["exit_status"], 1),
    ("unmerged", ["git_path"], DELETE),
    ("unmerged", ["git_path_bytes"], "a\u0100o.clw"),
    ("changes", ["git_path_bytes"], 7),
]


def asks_for_json(args):
    for i, arg in enumerate(args):
        if arg == "--":
            return False
        match = FORMAT_OPTION.fullmatch(arg)
        if match:
            value = match.group(1)
            if value is None and i + 1 < len(args):
                value = args[i + 1]
            if value == "json":
                return True
    return False


def load_schemas(folder):
    # Schemas refer to each other by file name (a folder's report is a comparison's document),
    # resolved among these files, never fetched.
    loaded = [(path, json.loads(path.read_text(encoding="utf-8")))
              for path in sorted(folder.absolute().glob("*.schema.json"))]
    store = {path.as_uri(): schema for path, schema in loaded}
    by_kind = {}
    for path, schema in loaded:
        Draft202012Validator.check_schema(schema)
        kind = schema["properties"]["kind"]
        resolver = RefResolver(path.as_uri(), schema, store=store)
        for name in [kind["const"]] if "const" in kind else kind["enum"]:
            if name in by_kind:
                raise SystemExit(f"two schemas for kind {name!r}: {path.name}")
            by_kind[name] = (path.name, Draft202012Validator(schema, resolver=resolver))
    return by_kind


def run_case(cli, case):
    args = [line.replace("@CASE", str(case))
            for line in (case / "args").read_text(encoding="utf-8", errors="surrogateescape")
            .split("\n")]
    if args and args[-1] == "":
        args.pop()
    if not asks_for_json(args):
        return None
    with tempfile.TemporaryDirectory(prefix="cotejo-schema-") as cwd:
        run = subprocess.run([cli] + args, cwd=cwd, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    return run


def broken(document, where, value):
    copied = copy.deepcopy(document)
    parent = copied
    for step in where[:-1]:
        parent = parent[step]
    if value is DELETE:
        del parent[where[-1]]
    else:
        parent[where[-1]] = value
    return copied


def reaches(document, where):
    node = document
    for step in where:
        if isinstance(step, int):
            if not isinstance(node, list) or len(node) <= step:
                return False
        elif not isinstance(node, dict) or step not in node:
            return False
        node = node[step]
    return True


def main():
    cli = str(pathlib.Path(sys.argv[1]).absolute())
    data, schemas = pathlib.Path(sys.argv[2]).absolute(), pathlib.Path(sys.argv[3])
    by_kind = load_schemas(schemas)
    failures = []
    outputs = {kind: [] for kind in by_kind}

    cases = sorted(p.parent for p in data.glob("*/args"))
    for case in cases:
        run = run_case(cli, case)
        if run is None:
            continue
        if run.returncode == 2 and not run.stdout:
            continue  # trouble before any document; the golden test holds the message
        try:
            document = json.loads(run.stdout.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            failures.append(f"{case.name}: stdout is not a JSON document: {error}")
            continue
        kind = document.get("kind") if isinstance(document, dict) else None
        if kind not in by_kind:
            failures.append(f"{case.name}: no schema in docs/schema/ for kind {kind!r}")
            continue
        if document.get("exit_status") != run.returncode:
            failures.append(f"{case.name}: exit_status {document.get('exit_status')!r} in the "
                            f"document, {run.returncode} from the program")
        name, validator = by_kind[kind]
        errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
        for error in errors:
            where = "/".join(str(step) for step in error.absolute_path)
            failures.append(f"{case.name}: against {name} at /{where}: {error.message}")
        if not errors:
            outputs[kind].append((case.name, document))
        print(f"{case.name}: {kind}, {'valid' if not errors else 'INVALID'}")

    for name in sorted({name for name, _ in by_kind.values()}):
        if not any(outputs[kind] for kind in by_kind if by_kind[kind][0] == name):
            failures.append(f"no golden case writes a valid document to hold {name} to")

    for kind, where, value in STRAYS:
        if kind not in by_kind:
            failures.append(f"stray for kind {kind!r}, which has no schema")
            continue
        target = next((doc for _, doc in outputs[kind] if reaches(doc, where)), None)
        if target is None:
            failures.append(f"no {kind} output reaches {where} to break")
            continue
        if by_kind[kind][1].is_valid(broken(target, where, value)):
            shown = "deleted" if value is DELETE else json.dumps(value)
            failures.append(f"{by_kind[kind][0]} accepts a {kind} output with {where} {shown}")

    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        return 1
    print("every output is valid against its schema, and every stray is rejected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
