"""The paint, wheel and accessory shops of the showroom: their panels (a strip of item buttons over
the select button), the three buttons that open them, and their confirmation dialogues.

Each item button carries a VehicleLockController with the shop's prefix ("JeepColor", "JeepWheel",
"JeepAssets") and its position as id; its children are, in order, the lock badge, the price tag,
the chosen mark (the wheel shop's child 2; paint buttons have none) and the caption. The shops share the showroom's
not-enough-coins dialogue, whose OK the showroom closes."""
from scenelib import obj, comp, bind
from scenelib.ui import rect, stretch, image, label, button, WHITE
from .looks import PANEL, GREEN, GREY, GOLD, ORANGE, BLUE, panel_window
from . import dressing

PAINT = "ColourSelectionManager"
WHEELS = "WheelSelectionManager"
EXTRAS = "JeepAssetsManager"
STRIP_Y = 140


def _item(path, name, r, look, price, prefix, i, handler, caption=None, toggle_of=None, mark=True):
    """One item button at `path`/`name`."""
    me = f"{path}/{name}"
    lock = comp("VehicleLockController", price=price, islocked=price > 0, prefix=prefix, id=i, jeepNumer=0,
                LockIcon=f"{me}/LockIcon", ItemPriceText=f"{me}/Price")
    if toggle_of:
        press = comp("Toggle", isOn=i == 0, graphic=f"{me}/Chosen", onValueChanged=[bind(toggle_of, handler, "ChangeVehicle", int=i)])
    else:
        press = comp("Button", onClick=[bind(path.rsplit("/Items", 1)[0], handler, "ChangeVehicle" if handler != WHEELS
                                              else "WheelSelectionButtonPressed", int=i)])
    kids = [
        obj("LockIcon", [rect((1, 1), (-4, -4), (26, 26), pivot=(1, 1)), image(ORANGE, raycast=False)], active=price > 0),
        label("Price", str(price), 18, GOLD, r=rect((0.5, 0), (0, 4), (120, 22), pivot=(0.5, 0)), active=price > 0),
    ]
    if mark:  # a toggle draws its mark only while on; the wheel shop shows one mark
        kids.append(obj("Chosen", [rect((0.5, 1), (0, -6), (70, 8), pivot=(0.5, 1)), image(GREEN, raycast=False)],
                        active=bool(toggle_of) or i == 0))
    if caption:
        kids.append(label("Label", caption, 20, WHITE, r=rect((0.5, 0.5), (0, 8), (150, 30))))
    return obj(name, [r, image(look), press, lock], kids)


def _strip(name, title, handler_fields, items, handler, active=False):
    return obj(name, [rect((0.5, 0), (0, STRIP_Y), (1080, 136), pivot=(0.5, 0)), image(PANEL), comp(handler, **handler_fields)], [
        label("Title", title, 22, GOLD, r=rect((0.5, 1), (0, -4), (400, 26), pivot=(0.5, 1))),
        obj("Items", [rect((0.5, 0.5), (0, -10), (1060, 100))], items),
    ], active=active)


def _row(count, width, gap):
    x0 = -((count - 1) * (width + gap)) / 2
    return [x0 + k * (width + gap) for k in range(count)]


def open_buttons(showroom_path):
    """The buttons that open the shops, bottom left; the showroom shows them for unlocked vehicles."""
    def showroom(method):
        return bind(showroom_path, "BusSelection", method)
    specs = [("PaintButton", "PAINT", "ColorButtonPressed", [0.75, 0.3, 0.45, 1]),
             ("WheelsButton", "WHEELS", "WheelsButtonPressed", BLUE),
             ("ExtrasButton", "EXTRAS", "StickersButtonPressed", [0.45, 0.4, 0.75, 1])]
    return [button(n, rect((0, 0), (24 + 150 * k, 50), (138, 64), pivot=(0, 0)), caption, showroom(m), colour, 24)
            for k, (n, caption, m, colour) in enumerate(specs)]


def dialogs(showroom_path):
    """The three confirmation dialogues (yes buys, no closes); the price question is written into
    each one's Message."""
    out = []
    for name, comp_name, yes, no, panel in (("PaintDialog", PAINT, "YesClicked", "NoClicked", "PaintShop"),
                                            ("WheelDialog", WHEELS, "YesButtonClicked", "NoButtonClicked", "WheelShop"),
                                            ("ExtrasDialog", EXTRAS, "YesClicked", "NoClicked", "ExtrasShop")):
        target = f"{showroom_path}/{panel}"
        out.append(panel_window(name, "BUY?", GOLD, [
            ("YesButton", "YES", bind(target, comp_name, yes), GREEN),
            ("NoButton", "NO", bind(target, comp_name, no), GREY),
        ], body=[label("Message", "", 30, WHITE, r=rect((0.5, 0.5), (0, 20), (500, 90)))], size=(560, 320)))
    return out


def panels(showroom_path, stage, vehicle_count):
    """The three shop panels, hidden; the showroom's buttons open one at a time."""
    me = showroom_path
    showroom_ref = {"ref": me, "component": "BusSelection"}
    no_coins = f"{me}/NotEnoughCoinsDialog"

    def desc(dialog):
        return {"ref": f"{me}/{dialog}/Window/Message", "component": "Text"}

    paint_items = f"{me}/PaintShop/Items"
    paint = [_item(paint_items, f"Colour{n}", rect((0.5, 0.5), (x, 0), (90, 90)), dressing.paint_colour(n),
                   dressing.PAINT_PRICES[n], "JeepColor", n, PAINT, mark=False)
             for n, x in enumerate(_row(len(dressing.PAINT), 90, 12))]
    paint_fields = dict(ColorButtons=[f"{paint_items}/Colour{n}" for n in range(len(dressing.PAINT))],
                        AreYouSureDialog=f"{me}/PaintDialog", NotEnoughCoinsDialog=no_coins,
                        JeepColors=[{"mat": [dressing.body_material(v)]} for v in range(vehicle_count)],
                        SelectedVehicle=showroom_ref, DescText=desc("PaintDialog"))

    wheel_items = f"{me}/WheelShop/Items"
    sets = dressing.WHEEL_SETS
    wheels = [_item(wheel_items, f"Wheels{k}", rect((0.5, 0.5), (x, 0), (180, 90)), sets[k][4], sets[k][7], "JeepWheel",
                    k, WHEELS, caption=sets[k][0].upper())
              for k, x in enumerate(_row(len(sets), 180, 20))]
    for w in wheels:  # a dark face: the rim colour shows in a band, the caption stays readable
        w["components"][1] = image([0.16, 0.18, 0.22, 1])
        w["children"].insert(3, obj("Swatch", [rect((0.5, 0), (0, 26), (150, 10), pivot=(0.5, 0))]))
    for k, w in enumerate(wheels):
        w["children"][3]["components"].append(image(sets[k][4], raycast=False))
    wheel_fields = dict(WheelButtons=[f"{wheel_items}/Wheels{k}" for k in range(len(sets))],
                        Wheels=dressing.wheel_set_paths(f"{stage}/WheelSets"), selectedVehicle=showroom_ref,
                        PurcahseDialog=f"{me}/WheelDialog", NoCoinsDialog=no_coins, DescText=desc("WheelDialog"))

    extras_items = f"{me}/ExtrasShop/Items"
    accs = dressing.ACCESSORIES
    extras = [_item(extras_items, f"Extra{k}", rect((0.5, 0.5), (x, 0), (200, 90)), [0.16, 0.18, 0.22, 1], accs[k][2],
                    "JeepAssets", k, EXTRAS, caption=accs[k][1], toggle_of=f"{me}/ExtrasShop")
              for k, x in enumerate(_row(len(accs), 200, 20))]
    extras_fields = dict(DiaLog=f"{me}/ExtrasDialog", NoCoins=no_coins,
                         JeepAssetsBtn=[f"{extras_items}/Extra{k}" for k in range(len(accs))],
                         selectedVehicle=showroom_ref, DescText=desc("ExtrasDialog"))
    return [
        _strip("PaintShop", "PAINT", paint_fields, paint, PAINT),
        _strip("WheelShop", "WHEELS", wheel_fields, wheels, WHEELS),
        _strip("ExtrasShop", "EXTRAS", extras_fields, extras, EXTRAS),
    ]
