"""The key lists of the tables, as the table generator writes them from the key rules and the
schemas (tools/content/keys/<Sheet>.keys). The content scripts build their rows in this order,
so a sheet and its rowIds enumeration can never drift apart."""

import os

KEY_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "keys")


def sheet_keys(sheet):
    """The keys of a sheet in sheet order."""
    with open(os.path.join(KEY_DIR, sheet + ".keys"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def check_sheet_keys(sheet, keys):
    """Stops the script when the keys it made are not the generator's list for the sheet."""
    expected = sheet_keys(sheet)
    if list(keys) == expected:
        return
    for i, (made, wanted) in enumerate(zip(keys, expected)):
        if made != wanted:
            raise SystemExit("%s: row %d is %s, the key list says %s" % (sheet, i + 1, made, wanted))
    raise SystemExit("%s: %d rows made, the key list has %d keys" % (sheet, len(keys), len(expected)))
