"""Writing a content script's files, or with --check comparing them with the files on disk."""

import os


def write_or_check(outputs, root, script, check):
    """outputs: path -> text. Returns the exit code: 1 when --check finds a file out of date."""
    stale = []
    for path, text in outputs.items():
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8", newline="") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, root))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
    if stale:
        print("out of date (run tools/content/%s): %s" % (script, ", ".join(stale)))
        return 1
    return 0
