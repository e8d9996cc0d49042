"""JSON text for committed content: nested objects indented, short objects and short arrays of
numbers on one line, long arrays wrapped at 100 columns, so the files stay readable in a diff.
The same value always gives the same text."""
import json


def _scalar(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if v is None:
        return "null"
    if isinstance(v, float):
        if v == int(v) and abs(v) < 1e15:
            return str(int(v))
        return repr(round(v, 4))
    if isinstance(v, int):
        return str(v)
    return json.dumps(v, ensure_ascii=False)


def _is_flat(v):
    return isinstance(v, list) and all(not isinstance(x, (list, dict)) for x in v)


def _short(v, limit=90):
    text = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    return len(text) <= limit and "\n" not in text


def dumps(v, indent=0):
    """`v` as JSON text; floats keep at most four decimals and whole floats print as integers."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(v, dict):
        if not v:
            return "{}"
        if _short(v, 100 - 2 * indent):
            return "{ " + ", ".join(f"{json.dumps(k)}: {dumps(x)}" for k, x in v.items()) + " }"
        items = [f"{inner}{json.dumps(k)}: {dumps(x, indent + 1)}" for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        if _is_flat(v):
            parts = [_scalar(x) for x in v]
            line = "[" + ", ".join(parts) + "]"
            if len(line) <= 100:
                return line
            rows, row = [], []
            for p in parts:
                if row and len(", ".join(row + [p])) > 96:
                    rows.append(", ".join(row))
                    row = []
                row.append(p)
            rows.append(", ".join(row))
            return "[\n" + ",\n".join(inner + r for r in rows) + "\n" + pad + "]"
        if all(_is_flat(x) for x in v) and _short(v, 100):
            return "[" + ", ".join(dumps(x) for x in v) + "]"
        return "[\n" + ",\n".join(inner + dumps(x, indent + 1) for x in v) + "\n" + pad + "]"
    return _scalar(v)
