"""What the content generators share: writing their files, or, with --check,
comparing them with what is committed so that content and generator never
drift apart unseen (the test suite runs every generator's --check)."""
import os
import sys


def write_or_check(tool, files, check):
    """files: {path: text}. Writes each one, or with check lists the stale ones
    and exits non-zero when any is."""
    stale = []
    for path, text in files.items():
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if stale:
        sys.exit(f"{tool}: out of date (run scripts/{tool}.py): " + ", ".join(stale))
