"""Scene objects as the loader reads them (docs/content.md, "Objects" and "Prefabs"): plain dicts,
built with every default left out so the files hold only what differs."""


def r2(x):
    """A coordinate as written: three decimals are a millimetre, finer than anything placed."""
    return round(float(x), 3)


def vec(*xs):
    return [r2(x) for x in xs]


def _transform(pos, rot, scale, keep_zero_pos):
    t = {}
    if pos is not None and (keep_zero_pos or any(abs(c) > 1e-9 for c in pos)):
        t["position"] = vec(*pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        t["rotation"] = vec(*rot)
    if scale is not None:
        t["scale"] = vec(*scale)
    return t


def obj(name, components=None, children=None, pos=None, rot=None, scale=None, active=True, tag=None):
    """An object: `pos` and `rot` (Euler degrees) are local to the parent; a zero position or
    rotation is left out."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = _transform(pos, rot, scale, keep_zero_pos=False)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, enabled=True, **fields):
    """A component entry of a registered type; `fields` are the values that differ from its defaults."""
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def place(prefab, name=None, pos=None, rot=None, active=True, overrides=None, children=None):
    """A placement of the prefab file `prefab` (relative to content/). A given position is always
    written, even a zero one. `overrides` is keyed by the path of an object inside the instance
    ("" for its root)."""
    o = {"prefab": prefab}
    if name:
        o["name"] = name
    if not active:
        o["active"] = False
    t = _transform(pos, rot, None, keep_zero_pos=True)
    if t:
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    return o


def bind(target, component, method, **arg):
    """A UI binding: call `component.method` on the object at path `target`, with at most one
    argument given by its kind (int=, float=, string=, bool=, object=)."""
    if len(arg) > 1:
        raise ValueError(f"a binding takes at most one argument, not {sorted(arg)}")
    b = {"target": target, "component": component, "method": method}
    b.update(arg)
    return b


def mesh(kind, size=None, material=None, **extra):
    """A MeshRenderer drawing a primitive (`kind`: box, cylinder, sphere, ...) with a material
    record ({"name": ..., "color": ...}); `extra` adds mesh keys (heights, points, ...)."""
    shape = {"kind": kind}
    if size is not None:
        shape["size"] = vec(*size)
    shape.update(extra)
    fields = {"mesh": shape}
    if material:
        fields["material"] = material
    return comp("MeshRenderer", **fields)


def path(*names):
    """An absolute reference path from the roots of the file: path("Canvas", "HUD") is "/Canvas/HUD".
    A name holding "/" would name a different object, so it is refused."""
    for n in names:
        if not n or "/" in n:
            raise ValueError(f"bad object name {n!r} in a path")
    return "/" + "/".join(names)


def ref(target, component=None, index=None):
    """A reference in its object form: a path, and for a component field the component type and
    which one of that type on the object (0 for the first)."""
    r = {"ref": target}
    if component is not None:
        r["component"] = component
    if index is not None:
        if component is None:
            raise ValueError("a component index needs the component type")
        r["index"] = index
    return r
