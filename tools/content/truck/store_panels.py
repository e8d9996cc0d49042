"""The environment panels, the store screen (coin and diamond items) and the gift-card screen of
the main-menu scene, as pieces main_menu.py adds.

    switches(root, ...)       /Store: the product list (ProductsPurchaseHandler, always active so
                              the owned counts load with the scene, and the gift card finds it) and
                              one PanelSwitch per screen that no menu component opens
    env_dialog(...)           EnvironmentSelection: JeepEnvSelection, green or snow
    env_panel(...)            EnvSelection: environments 0 and 1 (1 locked, bought for ENV1_PRICE
                              with the buy button inside its lock badge)
    env_button(...)           the showroom's WORLDS button, which opens EnvSelection
    store_button(...)         the main menu's STORE button
    store_panel(...)          StoreScreen: balances, the items, +500 coins, the gift card
    gift_card(...)            GiftCard: RandomCardGiftGenerator with three cards
"""
from scenelib import obj, comp, bind
from scenelib.ui import rect, stretch, image, label, button, text, WHITE
from .looks import PANEL, DIM, GREEN, BLUE, GREY, GOLD, RED, ORANGE

ENV1_PRICE = 2000
DIAMOND = [0.45, 0.85, 1.0, 1]
BACKDROP = [0.04, 0.06, 0.09, 1]
WINDOW = [0.09, 0.11, 0.16, 1]

# The store's items, by position: (id, name, consumable, coins or None, diamonds or None).
PRODUCTS = [
    (1, "Nitro Pack", True, 200, 2),
    (2, "Gold Horn", False, 1000, None),
    (3, "Road Atlas", False, None, 5),
    (4, "Fuel Can", True, 100, None),
]
# Gift tiers, lowest first: store positions, diamond amounts, coin amounts.
TIERS = [
    {"ProductIds": [0, 3], "Diamonds": [1, 2], "Coins": [100, 100, 250]},
    {"ProductIds": [0, 1, 3], "Diamonds": [2, 5], "Coins": [250, 500]},
    {"ProductIds": [1, 2], "Diamonds": [5, 10], "Coins": [500, 1000]},
]


def switches(root, canvas, black_out, showroom):
    """The always-active /<root> object: the product list and the screens' open/close switches."""
    me = f"/{root}"
    products = []
    for pos, (pid, name, consumable, coins, diamonds) in enumerate(PRODUCTS):
        products.append({
            "ProductId": pid, "ProductName": name, "Consumeable": consumable,
            "PurchaseWithCoins": coins is not None, "PurchaseWithDiamonds": diamonds is not None,
            "PriceInCoins": coins or 0, "PriceInDiamonds": diamonds or 0,
            "Product": {"ref": f"{canvas}/StoreScreen/Items/Item{pos}", "component": "ProductUI"},
            "DoesContainsUI": True})
    return obj(root, [comp("ProductsPurchaseHandler", Products=products)], [
        obj("StoreSwitch", [comp("PanelSwitch", Panel=f"{canvas}/StoreScreen", BlackOut=black_out)]),
        obj("GiftSwitch", [comp("PanelSwitch", Panel=f"{canvas}/GiftCard")]),
        obj("EnvSwitch", [comp("PanelSwitch", Panel=f"{canvas}/EnvSelection", Hide=showroom, BlackOut=black_out)]),
    ])


def env_dialog(parent, task_list, loading, name="EnvironmentSelection"):
    me = f"{parent}/{name}"

    def dlg(method):
        return bind(me, "JeepEnvSelection", method)

    window = obj("Window", [rect(size=(700, 400)), image(PANEL)], [
        label("Title", "CHOOSE THE WORLD", 44, GOLD, r=rect((0.5, 1), (0, -28), (660, 60), pivot=(0.5, 1))),
        button("GreenButton", rect((0.5, 0.5), (-150, 10), (250, 150)), "GREEN", dlg("GreenEnvSelectButtonOnClick"),
               GREEN, 34),
        button("SnowButton", rect((0.5, 0.5), (150, 10), (250, 150)), "SNOW", dlg("SnowEnvSelectButtonOnClick"),
               [0.75, 0.85, 0.95, 1], 34),
        button("CloseButton", rect((0.5, 0), (0, 26), (200, 60), pivot=(0.5, 0)), "CLOSE", dlg("CloseDialogue"), GREY),
    ])
    return obj(name, [stretch(), image(DIM), comp("JeepEnvSelection", SelectionScene=task_list, LoadingSpine=loading)],
               [window], active=False)


def env_panel(parent, showroom, loading, black_out, name="EnvSelection"):
    """Environment 0 (free) and 1 (locked until bought); a button's first child is its lock badge.
    Each button saves its number, then starts the drive unless its badge shows."""
    me = f"{parent}/{name}"

    def env(method, **arg):
        return bind(me, "EnvSelection", method, **arg)

    def world(n, x, caption, colour, locked):
        # The buy button sits in the badge, below the environment's button: it goes with the lock,
        # so a bought environment cannot be paid for twice.
        buy = button("BuyButton", rect((0.5, 0), (0, -198), (340, 64), pivot=(0.5, 1)), f"BUY  {ENV1_PRICE}",
                     env("PurchaseEnv1", int=ENV1_PRICE), ORANGE, 28)
        kids = [obj("LockBadge", [rect((0.5, 1), (0, -14), (200, 44), pivot=(0.5, 1)), image(RED, raycast=False)],
                    [label("Label", "LOCKED", 26, WHITE), buy], active=locked)] if locked else []
        b = button(f"Env{n}", rect((0.5, 0.5), (x, 20), (340, 240)), caption,
                   [env("SelectEnvNum", int=n), env("SelectEnv", object=f"{me}/Env{n}")], colour, 40)
        # The badge goes first so that child 0 is the lock the panel reads.
        b["children"] = kids + b["children"]
        return b

    fields = dict(busSelection=showroom, LoadingSpin=loading, BlackOut=black_out, LockEnv1=f"{me}/Env1",
                  TotalCoins={"ref": f"{me}/CoinBox/Coins", "component": "Text"})
    return obj(name, [stretch(), image(BACKDROP), comp("EnvSelection", **fields)], [
        label("Title", "ENVIRONMENT", 44, WHITE, r=rect((0.5, 1), (0, -30), (900, 60), pivot=(0.5, 1))),
        button("BackButton", rect((0, 1), (24, -20), (150, 60), pivot=(0, 1)), "BACK", env("Close"), GREY, 26),
        obj("CoinBox", [rect((1, 1), (-24, -20), (250, 60), pivot=(1, 1)), image(PANEL)], [
            obj("CoinIcon", [rect((0, 0.5), (34, 0), (36, 36)), image(GOLD, raycast=False)], rot=(0, 0, 45)),
            label("Coins", "0", 32, GOLD, r=rect((0, 0.5), (150, 0), (170, 50), pivot=(0.5, 0.5))),
        ]),
        world(0, -200, "GREEN HILLS", GREEN, False),
        world(1, 200, "SNOW PASS", [0.55, 0.68, 0.85, 1], True),
    ], active=False)


def env_button(switch="/Store/EnvSwitch"):
    """The showroom's button to the environment panel."""
    return button("WorldsButton", rect((1, 0), (-24, 40), (200, 64), pivot=(1, 0)), "WORLDS",
                  bind(switch, "PanelSwitch", "Open"), BLUE, 26)


def store_button(switch="/Store/StoreSwitch"):
    return button("StoreButton", rect((0, 1), (30, -30), (200, 56), pivot=(0, 1)), "STORE",
                  bind(switch, "PanelSwitch", "Open"), ORANGE, 26)


def _balances():
    def counter(name, x, colour):
        return obj(name, [rect((1, 1), (x, -20), (200, 56), pivot=(1, 1)), image(PANEL)], [
            obj("Icon", [rect((0, 0.5), (30, 0), (30, 30)), image(colour, raycast=False)], rot=(0, 0, 45)),
            label("Count", "0", 30, colour, r=rect((0, 0.5), (120, 0), (130, 50), pivot=(0.5, 0.5))),
        ])
    return [counter("CoinBox", -244, GOLD), counter("DiamondBox", -24, DIAMOND)]


def _price(name, y, colour, button_colour, binding):
    """A price and its buy button: the price label's object holds the button, so an item not sold
    in that currency loses both when the list hides the price."""
    return obj(name, [rect((0.5, 0), (0, y), (220, 52), pivot=(0.5, 0)), text("", 28, colour, "MiddleLeft")], [
        obj("Icon", [rect((0, 0.5), (-30, 0), (22, 22)), image(colour, raycast=False)], rot=(0, 0, 45)),
        button("Buy", rect((1, 0.5), (0, 0), (100, 48), pivot=(1, 0.5)), "BUY", binding, button_colour, 22),
    ])


def store_panel(parent, handler="/Store", gift_switch="/Store/GiftSwitch", store_switch="/Store/StoreSwitch",
                name="StoreScreen"):
    me = f"{parent}/{name}"
    items = []
    n = len(PRODUCTS)
    for pos, (pid, pname, consumable, coins, diamonds) in enumerate(PRODUCTS):
        item = f"{me}/Items/Item{pos}"
        x = (pos - (n - 1) / 2) * 280
        ui = comp("ProductUI", Name={"ref": f"{item}/Name", "component": "Text"},
                  ConsumablePurchasedCount={"ref": f"{item}/Owned", "component": "Text"},
                  PriceInCoins={"ref": f"{item}/CoinPrice", "component": "Text"},
                  PriceInDiamonds={"ref": f"{item}/DiamondPrice", "component": "Text"},
                  NonConsumableLockedImage=f"{item}/LockedBadge", NonConsumablePurchasedImage=f"{item}/OwnedBadge")
        items.append(obj(f"Item{pos}", [rect((0.5, 0.5), (x, 0), (250, 330)), image([0.12, 0.15, 0.22, 1]), ui], [
            label("Name", pname, 28, WHITE, r=rect((0.5, 1), (0, -20), (230, 40), pivot=(0.5, 1))),
            label("Kind", "consumable" if consumable else "buy once", 18, [0.7, 0.75, 0.8, 1],
                  r=rect((0.5, 1), (0, -62), (230, 26), pivot=(0.5, 1))),
            label("Owned", "0", 44, GOLD, r=rect((0.5, 0.5), (0, 30), (200, 60))),
            obj("LockedBadge", [rect((0.5, 0.5), (0, 30), (170, 44)), image(RED, raycast=False)],
                [label("Label", "LOCKED", 24, WHITE)]),
            obj("OwnedBadge", [rect((0.5, 0.5), (0, 30), (170, 44)), image(GREEN, raycast=False)],
                [label("Label", "PURCHASED", 24, WHITE)], active=False),
            _price("CoinPrice", 86, GOLD, ORANGE,
                   bind(handler, "ProductsPurchaseHandler", "PurchaseProductWithCoinsWithProductId", int=pos)),
            _price("DiamondPrice", 22, DIAMOND, [0.2, 0.55, 0.75, 1],
                   bind(handler, "ProductsPurchaseHandler", "PurchaseProductWithDiamondsWithProductId", int=pos)),
        ]))
    display = comp("CoinsDiamondsDisplayCount", CoinsCountDisplay={"ref": f"{me}/CoinBox/Count", "component": "Text"},
                   DiamondsCountDisplay={"ref": f"{me}/DiamondBox/Count", "component": "Text"})
    return obj(name, [stretch(), image(BACKDROP), display], [
        label("Title", "STORE", 44, WHITE, r=rect((0.5, 1), (0, -24), (600, 60), pivot=(0.5, 1))),
        button("CloseButton", rect((0, 1), (24, -20), (150, 60), pivot=(0, 1)), "BACK",
               bind(store_switch, "PanelSwitch", "Close"), GREY, 26),
        *_balances(),
        obj("Items", [stretch()], items),
        button("WatchVideoButton", rect((0.5, 0), (-170, 40), (300, 70), pivot=(0.5, 0)), "+500 COINS",
               bind(f"{me}/WatchVideoButton", "WatchVideoGetCoins", "WatchVideoAndGetCoins"), GREEN, 28,
               extra=[comp("WatchVideoGetCoins")]),
        button("GiftButton", rect((0.5, 0), (170, 40), (300, 70), pivot=(0.5, 0)), "GIFT CARD",
               bind(gift_switch, "PanelSwitch", "Open"), BLUE, 28),
    ], active=False)


def gift_card(parent, gift_switch="/Store/GiftSwitch", name="GiftCard"):
    """Three cards, one per tier (bronze, silver, gold); a card grants one gift, the cards hide and
    DONE sends "Close" to the gift screen's switch, which puts the screen away."""
    me = f"{parent}/{name}"
    colours = [[0.72, 0.45, 0.2, 1], [0.7, 0.72, 0.76, 1], GOLD]
    cards = [button(f"Card{t}", rect((0.5, 0.5), ((t - 1) * 230, 30), (200, 260)), "?",
                    bind(me, "RandomCardGiftGenerator", "GiveRandomGiftFromTier", int=t), colours[t], 90)
             for t in range(len(TIERS))]
    gen = comp("RandomCardGiftGenerator", Buttons=[f"{me}/Window/Cards/Card{t}" for t in range(len(TIERS))],
               Tiers=TIERS, GiftMessageReceiver=gift_switch, Message="Close", DoneButton=f"{me}/Window/DoneButton")
    window = obj("Window", [rect(size=(820, 560)), image(WINDOW)], [
        label("Title", "PICK A CARD", 44, GOLD, r=rect((0.5, 1), (0, -26), (760, 60), pivot=(0.5, 1))),
        obj("Cards", [stretch()], cards),
        label("RandomCardResult", "", 28, WHITE, r=rect((0.5, 0), (0, 110), (760, 60), pivot=(0.5, 0))),
        button("DoneButton", rect((0.5, 0), (0, 30), (220, 64), pivot=(0.5, 0)), "DONE",
               bind(me, "RandomCardGiftGenerator", "GiftMessage"), GREEN, 28),
    ])
    return obj(name, [stretch(), image(DIM), gen], [window], active=False)
