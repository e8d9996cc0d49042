"""UI objects (docs/content.md, "UI elements"): rect placement, images, texts, buttons. Canvas
units are reference pixels, y up from the lower-left corner."""
from .objects import obj, comp

WHITE = [1, 1, 1, 1]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    """A RectTransform anchored at `anchor` (or stretched from `anchor` to `anchor_max`), its pivot
    at the anchor point unless given (the middle for a stretched one), `pos` from the anchor."""
    f = {}
    amin = list(anchor)
    amax = list(anchor_max or anchor)
    piv = list(pivot) if pivot is not None else (amin if amin == amax else [0.5, 0.5])
    if amin != [0.5, 0.5]:
        f["anchorMin"] = amin
    if amax != [0.5, 0.5]:
        f["anchorMax"] = amax
    if piv != [0.5, 0.5]:
        f["pivot"] = piv
    if list(size) != [100, 100]:
        f["sizeDelta"] = list(size)
    if list(pos) != [0, 0]:
        f["anchoredPosition"] = list(pos)
    return comp("RectTransform", **f)


def stretch(inset=0):
    """A RectTransform filling its parent, `inset` units in from each edge."""
    return rect((0, 0), (0, 0), (-2 * inset, -2 * inset), anchor_max=(1, 1))


def image(color, raycast=True):
    """An Image of one colour; raycast=False lets the pointer through to what lies under it."""
    f = {"color": color}
    if not raycast:
        f["raycastTarget"] = False
    return comp("Image", **f)


def text(s, size=24, color=WHITE, align="MiddleCenter", wrap=True):
    f = {"text": s, "fontSize": size, "color": color, "alignment": align}
    if not wrap:
        f["wrap"] = False
    return comp("Text", **f)


def label(name, s, size=24, color=WHITE, align="MiddleCenter", r=None, active=True):
    """An object showing a text, filling its parent unless given a rect."""
    return obj(name, [r or stretch(), text(s, size, color, align)], active=active)


def button(name, r, caption, binding, color, size=26, extra=None, children=None):
    """A Button with a coloured image and a caption `Label` filling it; `binding` is one binding,
    a list of them, or None. `extra` components follow the button, `children` the label."""
    bindings = binding if isinstance(binding, list) else [binding] if binding else []
    comps = [r, image(color), comp("Button", onClick=bindings)]
    kids = [label("Label", caption, size)] + (children or [])
    return obj(name, comps + (extra or []), kids)
