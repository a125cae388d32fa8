"""What the content generators share: writing their files, or, with --check,
comparing them with what is committed so that content and generator never
drift apart unseen (the test suite runs every generator's --check)."""
import argparse
import json
import os
import sys


def sync_files(files, check):
    """files: {path: text or bytes}. Writes each one (making its folder), or
    with check only compares; returns the paths that differ or are missing."""
    stale = []
    for path, content in files.items():
        binary = isinstance(content, bytes)
        if check:
            try:
                with open(path, "rb" if binary else "r", **({} if binary else {"encoding": "utf-8"})) as f:
                    if f.read() != content:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb" if binary else "w", **({} if binary else {"encoding": "utf-8"})) as f:
            f.write(content)
    return stale


def write_or_check(tool, files, check):
    """sync_files, exiting non-zero with the stale paths named when any is."""
    stale = sync_files(files, check)
    if stale:
        sys.exit(f"{tool}: out of date (run scripts/{tool}.py): " + ", ".join(stale))


def template_main(tool, description, files, assets):
    """The whole command line of a generator of JSON templates: `files()`
    gives {path under assets: document}; --check compares instead of writing."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true", help="compare with the files; write nothing")
    args = parser.parse_args()
    docs = {os.path.join(assets, rel): json.dumps(doc, indent=1) + "\n" for rel, doc in files().items()}
    write_or_check(tool, docs, args.check)
    if not args.check:
        print(f"{tool}: {len(docs)} templates written")
