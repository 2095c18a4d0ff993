"""Word lists of every level and the picture (an emoji sequence) that illustrates each word.

Each level is five words. A level string lists word-mode digits, one per word:
0 single letters, 1 rows of three with two decoys, 2 memory words.
The regular modes grow from three-letter words in single letters to long words spelled from memory.
"""

# word (as shown) -> emoji sequence of its card picture
PICTURES = {}


def pic(word, emoji):
    key = word.lower()
    if key in PICTURES and PICTURES[key] != emoji:
        raise ValueError(f"{word}: two different pictures")
    PICTURES[key] = emoji


ZWJ = "\u200d"
VS = "\ufe0f"


def flag(code):
    return "".join(chr(0x1F1E6 + ord(c) - ord("A")) for c in code)


def subflag(tag):
    return "\U0001F3F4" + "".join(chr(0xE0000 + ord(c)) for c in tag) + "\U000E007F"


def person(obj):
    return "\U0001F9D1" + ZWJ + obj


for w, e in [
    # animals
    ("Cat", "🐱"), ("Dog", "🐶"), ("Pig", "🐷"), ("Cow", "🐮"), ("Bee", "🐝"), ("Ant", "🐜"),
    ("Owl", "🦉"), ("Fox", "🦊"), ("Bat", "🦇"), ("Rat", "🐀"), ("Ape", "🦍"), ("Ram", "🐏"),
    ("Fish", "🐟"), ("Frog", "🐸"), ("Duck", "🦆"), ("Bear", "🐻"), ("Lion", "🦁"), ("Goat", "🐐"),
    ("Deer", "🦌"), ("Crab", "🦀"), ("Seal", "🦭"), ("Wolf", "🐺"), ("Horse", "🐴"), ("Sheep", "🐑"),
    ("Mouse", "🐭"), ("Tiger", "🐯"), ("Zebra", "🦓"), ("Camel", "🐪"), ("Koala", "🐨"), ("Panda", "🐼"),
    ("Snake", "🐍"), ("Whale", "🐳"), ("Shark", "🦈"), ("Snail", "🐌"), ("Eagle", "🦅"), ("Otter", "🦦"),
    ("Llama", "🦙"), ("Monkey", "🐵"), ("Rabbit", "🐰"), ("Turtle", "🐢"), ("Parrot", "🦜"),
    ("Spider", "🕷" + VS), ("Beaver", "🦫"), ("Penguin", "🐧"), ("Dolphin", "🐬"), ("Octopus", "🐙"),
    ("Giraffe", "🦒"), ("Elephant", "🐘"), ("Dinosaur", "🦕"), ("Dragon", "🐉"), ("Unicorn", "🦄"),
    ("Butterfly", "🦋"), ("Hedgehog", "🦔"), ("Ladybug", "🐞"), ("Hen", "🐔"), ("Polar Bear", "🐻" + ZWJ + "❄" + VS),
    ("Dove", "🕊" + VS),
    # food
    ("Egg", "🥚"), ("Pie", "🥧"), ("Tea", "🍵"), ("Nut", "🥜"), ("Cake", "🍰"), ("Milk", "🥛"),
    ("Corn", "🌽"), ("Pear", "🍐"), ("Kiwi", "🥝"), ("Rice", "🍚"), ("Soup", "🍲"), ("Meat", "🍖"),
    ("Taco", "🌮"), ("Bean", "🫘"), ("Apple", "🍎"), ("Grape", "🍇"), ("Lemon", "🍋"), ("Melon", "🍈"),
    ("Mango", "🥭"), ("Bread", "🍞"), ("Pizza", "🍕"), ("Candy", "🍬"), ("Honey", "🍯"), ("Juice", "🧃"),
    ("Banana", "🍌"), ("Cherry", "🍒"), ("Orange", "🍊"), ("Carrot", "🥕"), ("Potato", "🥔"),
    ("Sandwich", "🥪"), ("Cookie", "🍪"), ("Popcorn", "🍿"), ("Pancake", "🥞"), ("Cheese", "🧀"),
    ("Ice Cream", "🍦"), ("Hot Dog", "🌭"), ("Lollipop", "🍭"), ("Chocolate", "🍫"), ("Turkey", "🦃"),
    # things and nature
    ("Sun", "☀" + VS), ("Hat", "👒"), ("Bus", "🚌"), ("Car", "🚗"), ("Cup", "☕"), ("Bed", "🛏" + VS),
    ("Key", "🔑"), ("Map", "🗺" + VS), ("Ice", "🧊"), ("Cap", "🧢"), ("Van", "🚐"), ("Web", "🕸" + VS),
    ("Gem", "💎"), ("Axe", "🪓"), ("Saw", "🪚"), ("Toy", "🪀"), ("Box", "📦"), ("Bag", "👜"),
    ("Log", "🪵"), ("Hut", "🛖"), ("Tie", "👔"), ("Bow", "🏹"), ("Jet", "🛩" + VS), ("Sea", "🌊"),
    ("Boat", "⛵"), ("Ship", "🚢"), ("Bike", "🚲"), ("Taxi", "🚕"), ("Tram", "🚊"), ("Moon", "🌙"),
    ("Star", "⭐"), ("Tree", "🌳"), ("Leaf", "🍃"), ("Rose", "🌹"), ("Ball", "⚽"), ("Kite", "🪁"),
    ("Drum", "🥁"), ("Doll", "🪆"), ("Sock", "🧦"), ("Bell", "🔔"), ("Book", "📕"), ("Coin", "🪙"),
    ("Door", "🚪"), ("Sofa", "🛋" + VS), ("Ring", "💍"), ("Snow", "❄" + VS), ("Rain", "🌧" + VS),
    ("Wind", "🌬" + VS), ("Fire", "🔥"), ("Rock", "🪨"), ("Train", "🚆"), ("Truck", "🚚"), ("Plane", "✈" + VS),
    ("Robot", "🤖"), ("Chair", "🪑"), ("Clock", "🕰" + VS), ("House", "🏠"), ("Piano", "🎹"), ("Phone", "📱"),
    ("Cloud", "☁" + VS), ("Earth", "🌍"), ("Beach", "🏖" + VS), ("Storm", "⛈" + VS), ("Heart", "❤" + VS),
    ("Crown", "👑"), ("Ghost", "👻"), ("Globe", "🌎"), ("Dress", "👗"), ("Rocket", "🚀"), ("Bicycle", "🚲"),
    ("Tractor", "🚜"), ("Ambulance", "🚑"), ("Helicopter", "🚁"), ("Flower", "🌸"), ("Cactus", "🌵"),
    ("Mushroom", "🍄"), ("Pumpkin", "🎃"), ("Rainbow", "🌈"), ("Umbrella", "☂" + VS), ("Balloon", "🎈"),
    ("Candle", "🕯" + VS), ("Guitar", "🎸"), ("Trumpet", "🎺"), ("Teddy Bear", "🧸"), ("Fire Truck", "🚒"),
    # Christmas
    ("Elf", "🧝"), ("Gift", "🎁"), ("Sled", "🛷"), ("Pine", "🌲"), ("Santa", "🎅"), ("Angel", "👼"),
    ("Scarf", "🧣"), ("Gloves", "🧤"), ("Ribbon", "🎀"), ("Skate", "⛸" + VS), ("Snowman", "⛄"),
    ("Present", "🎁"), ("Sleigh", "🛷"), ("Reindeer", "🦌"), ("Snowflake", "❄" + VS), ("Fireworks", "🎆"),
    ("Mountain", "🏔" + VS), ("Stocking", "🧦"), ("Skier", "⛷" + VS), ("Confetti", "🎊"),
    ("Christmas Tree", "🎄"), ("Mrs Claus", "🤶"), ("Snowboard", "🏂"), ("Shooting Star", "🌠"),
    ("Sparkler", "🎇"), ("Santa Claus", "🎅"), ("Hot Chocolate", "☕"), ("Party Hat", "🥳"),
    ("Sparkle", "✨"), ("Church", "⛪"),
    # body parts
    ("Ear", "👂"), ("Eye", "👁" + VS), ("Leg", "🦵"), ("Arm", "💪"), ("Lip", "🫦"), ("Hand", "✋"),
    ("Foot", "🦶"), ("Nose", "👃"), ("Face", "🙂"), ("Hair", "💇"), ("Bone", "🦴"), ("Tooth", "🦷"),
    ("Mouth", "👄"), ("Brain", "🧠"), ("Lungs", "🫁"), ("Thumb", "👍"), ("Skull", "💀"), ("Nails", "💅"),
    ("Blood", "🩸"), ("Beard", "🧔"), ("Finger", "☝" + VS), ("Tongue", "👅"), ("Muscle", "💪"),
    ("Eyes", "👀"), ("Fist", "✊"), ("Palms", "🤲"), ("Head", "🗣" + VS), ("Heartbeat", "🫀"),
]:
    pic(w, e)

COUNTRIES = [("Peru", "PE"), ("Cuba", "CU"), ("Fiji", "FJ"), ("Mali", "ML"), ("Chad", "TD"),
             ("Oman", "OM"), ("Laos", "LA"), ("Togo", "TG"), ("Japan", "JP"), ("China", "CN"),
             ("India", "IN"), ("Italy", "IT"), ("Spain", "ES"), ("Egypt", "EG"), ("Kenya", "KE"),
             ("Chile", "CL"), ("Nepal", "NP"), ("Ghana", "GH"), ("Qatar", "QA"), ("Wales", "gbwls"),
             ("France", "FR"), ("Brazil", "BR"), ("Canada", "CA"), ("Mexico", "MX"), ("Greece", "GR"),
             ("Sweden", "SE"), ("Norway", "NO"), ("Poland", "PL"), ("Jamaica", "JM"), ("Ireland", "IE"),
             ("Germany", "DE"), ("Finland", "FI"), ("Denmark", "DK"), ("Austria", "AT"), ("Belgium", "BE"),
             ("Morocco", "MA"), ("Nigeria", "NG"), ("Vietnam", "VN"), ("Iceland", "IS"), ("England", "gbeng"),
             ("Scotland", "gbsct"), ("Australia", "AU"), ("Argentina", "AR"), ("New Zealand", "NZ"),
             ("South Africa", "ZA")]
for name, code in COUNTRIES:
    pic(name, subflag(code) if code.islower() else flag(code))

for w, e in [
    # city
    ("Road", "🛣" + VS), ("Shop", "🏪"), ("Park", "🏞" + VS), ("Stop", "🛑"), ("Metro", "🚇"),
    ("Tower", "🗼"), ("Bridge", "🌉"), ("Statue", "🗽"), ("Police Car", "🚓"), ("Traffic Light", "🚦"),
    ("Fountain", "⛲"), ("Ferris Wheel", "🎡"), ("Carousel", "🎠"), ("Scooter", "🛴"), ("Motorbike", "🏍" + VS),
    ("Bus Stop", "🚏"), ("Station", "🚉"), ("Parking", "🅿" + VS), ("Petrol", "⛽"), ("Roadwork", "🚧"),
    ("Circus", "🎪"), ("Cinema", "🎦"), ("Cafe", "☕"), ("City", "🏙" + VS), ("Night", "🌃"),
    ("Crane", "🏗" + VS), ("Bank", "🏦"), ("Hotel", "🏨"), ("Post Office", "🏣"), ("Playground", "🛝"),
    # appliances
    ("Radio", "📻"), ("Watch", "⌚"), ("Plug", "🔌"), ("Fax", "📠"), ("Bulb", "💡"), ("Timer", "⏲" + VS),
    ("Laptop", "💻"), ("Camera", "📷"), ("Pager", "📟"), ("Toilet", "🚽"), ("Shower", "🚿"), ("Razor", "🪒"),
    ("Printer", "🖨" + VS), ("Speaker", "🔊"), ("Battery", "🔋"), ("Bathtub", "🛁"), ("Keyboard", "⌨" + VS),
    ("Computer", "🖥" + VS), ("Joystick", "🕹" + VS), ("Projector", "📽" + VS), ("Telephone", "☎" + VS),
    ("Stopwatch", "⏱" + VS), ("Flashlight", "🔦"), ("Headphones", "🎧"), ("Microphone", "🎤"),
    ("Television", "📺"), ("Alarm Clock", "⏰"), ("Elevator", "🛗"), ("Video Camera", "📹"),
    ("Mobile Phone", "📱"),
    # professions
    ("Chef", person("🍳")), ("Nurse", "👩" + ZWJ + "⚕" + VS), ("Pilot", person("✈" + VS)),
    ("Judge", person("⚖" + VS)), ("Guard", "💂"), ("Clown", "🤡"), ("Coder", person("💻")),
    ("Doctor", person("⚕" + VS)), ("Farmer", person("🌾")), ("Singer", person("🎤")),
    ("Artist", person("🎨")), ("Dancer", "💃"), ("Cowboy", "🤠"), ("Barber", "💈"),
    ("Police", "👮"), ("Builder", "👷"), ("Teacher", person("🏫")), ("Student", person("🎓")),
    ("Painter", "👩" + ZWJ + "🎨"), ("Firefighter", person("🚒")), ("Mechanic", person("🔧")),
    ("Scientist", person("🔬")), ("Detective", "🕵" + VS), ("Astronaut", person("🚀")),
    ("Juggler", "🤹"), ("Fisherman", "🎣"), ("Worker", person("🏭")), ("Clerk", person("💼")),
    ("Baker", "🥐"), ("Lifeguard", "🛟"), ("Postman", "📮"), ("Sailor", "⚓"), ("Vet", "🐾"),
    # buildings
    ("Tent", "⛺"), ("Home", "🏡"), ("Mall", "🏬"), ("Store", "🏪"), ("Brick", "🧱"), ("School", "🏫"),
    ("Castle", "🏰"), ("Temple", "🛕"), ("Mosque", "🕌"), ("Office", "🏢"), ("Palace", "🏯"),
    ("Window", "🪟"), ("Ladder", "🪜"), ("Chapel", "💒"), ("Shrine", "⛩" + VS), ("Factory", "🏭"),
    ("Stadium", "🏟" + VS), ("Museum", "🏛" + VS), ("Hospital", "🏥"), ("Synagogue", "🕍"),
    ("Skyscraper", "🏙" + VS), ("Houses", "🏘" + VS), ("Old House", "🏚" + VS),
    # sports
    ("Golf", "⛳"), ("Judo", "🥋"), ("Polo", "🤽"), ("Yoga", "🧘"), ("Pool", "🎱"), ("Chess", "♟" + VS),
    ("Darts", "🎯"), ("Rugby", "🏉"), ("Tennis", "🎾"), ("Hockey", "🏑"), ("Soccer", "⚽"),
    ("Boxing", "🥊"), ("Rowing", "🚣"), ("Diving", "🤿"), ("Skiing", "🎿"), ("Surfing", "🏄"),
    ("Cricket", "🏏"), ("Bowling", "🎳"), ("Fencing", "🤺"), ("Cycling", "🚴"), ("Running", "🏃"),
    ("Archery", "🏹"), ("Sailing", "⛵"), ("Canoe", "🛶"), ("Curling", "🥌"), ("Skating", "⛸" + VS),
    ("Baseball", "⚾"), ("Softball", "🥎"), ("Climbing", "🧗"), ("Frisbee", "🥏"), ("Lacrosse", "🥍"),
    ("Handball", "🤾"), ("Swimming", "🏊"), ("Wrestling", "🤼"), ("Badminton", "🏸"), ("Ping Pong", "🏓"),
    ("Volleyball", "🏐"), ("Basketball", "🏀"), ("Gymnastics", "🤸"), ("Skateboard", "🛹"),
    ("Boomerang", "🪃"), ("Weightlifting", "🏋" + VS), ("Horse Racing", "🏇"), ("Sledding", "🛷"),
    ("Snowboarding", "🏂"),
    # stationery
    ("Pen", "🖊" + VS), ("Pin", "📌"), ("Card", "📇"), ("Ruler", "📏"), ("Paper", "📄"), ("Pencil", "✏" + VS),
    ("Crayon", "🖍" + VS), ("Folder", "📁"), ("Scissors", "✂" + VS), ("Notebook", "📓"), ("Envelope", "✉" + VS),
    ("Calendar", "📅"), ("Clipboard", "📋"), ("Paperclip", "📎"), ("Backpack", "🎒"), ("Paintbrush", "🖌" + VS),
    ("Briefcase", "💼"), ("Bookmark", "🔖"), ("Label", "🏷" + VS), ("Memo", "📝"), ("Scroll", "📜"),
    ("Newspaper", "📰"), ("Abacus", "🧮"), ("Magnifier", "🔍"), ("Triangle", "📐"), ("Fountain Pen", "🖋" + VS),
    ("Chart", "📊"), ("Books", "📚"), ("Ledger", "📒"), ("File Box", "🗃" + VS), ("Bin", "🗑" + VS),
    ("Map Pin", "📍"), ("Notepad", "🗒" + VS),
]:
    pic(w, e)

# The computer mouse of the themed packs has a card of its own ("mouse2").
THEMED_MOUSE_CARD = "mouse2"
THEMED_MOUSE_PICTURE = "🖱" + VS


def _lv(modes, words):
    ws = [w.strip() for w in words.split(",")]
    if len(ws) != len(modes):
        raise ValueError(f"{words}: {len(ws)} words for {len(modes)} modes")
    return [(int(m), w) for m, w in zip(modes, ws)]


# file name (without extension, under Level/) -> [(word mode, word)]
LEVELS = {
    "Mode0_Level1": _lv("00000", "Cat, Dog, Sun, Egg, Bus"),
}

REGULAR = {
    1: [("00000", "Cat, Dog, Sun, Hat, Egg"),
        ("00000", "Pig, Cow, Bus, Car, Cup"),
        ("00000", "Bee, Ant, Owl, Fox, Bed"),
        ("00010", "Bat, Rat, Key, Map, Ice"),
        ("00101", "Pie, Tea, Nut, Cap, Van"),
        ("01010", "Web, Gem, Axe, Saw, Ape"),
        ("10101", "Toy, Box, Bag, Log, Hut"),
        ("11011", "Tie, Bow, Jet, Ram, Sea"),
        ("11111", "Ear, Eye, Leg, Arm, Hen")],
    2: [("00000", "Fish, Frog, Duck, Bear, Lion"),
        ("00100", "Cake, Milk, Corn, Pear, Kiwi"),
        ("01010", "Boat, Ship, Bike, Taxi, Tram"),
        ("10101", "Moon, Star, Tree, Leaf, Rose"),
        ("11011", "Ball, Kite, Drum, Doll, Sock"),
        ("11111", "Goat, Deer, Crab, Seal, Wolf"),
        ("11121", "Bell, Book, Coin, Door, Ring"),
        ("12121", "Rice, Soup, Meat, Taco, Bean"),
        ("21212", "Snow, Rain, Wind, Fire, Rock")],
    3: [("11111", "Apple, Grape, Lemon, Melon, Mango"),
        ("11111", "Horse, Sheep, Mouse, Tiger, Zebra"),
        ("11211", "Camel, Koala, Panda, Snake, Whale"),
        ("12121", "Train, Truck, Plane, Robot, Sofa"),
        ("21212", "Bread, Pizza, Candy, Honey, Juice"),
        ("21212", "Chair, Clock, House, Piano, Phone"),
        ("22122", "Shark, Snail, Eagle, Otter, Llama"),
        ("22222", "Cloud, Earth, Beach, Storm, Dove"),
        ("22222", "Heart, Crown, Ghost, Globe, Dress")],
    4: [("21212", "Banana, Cherry, Orange, Carrot, Potato"),
        ("21212", "Monkey, Rabbit, Turtle, Parrot, Spider"),
        ("22122", "Rocket, Beaver, Bicycle, Tractor, Ambulance"),
        ("22122", "Flower, Cactus, Mushroom, Pumpkin, Rainbow"),
        ("22222", "Penguin, Dolphin, Octopus, Giraffe, Elephant"),
        ("22222", "Sandwich, Cookie, Popcorn, Pancake, Cheese"),
        ("22222", "Umbrella, Balloon, Candle, Guitar, Trumpet"),
        ("22222", "Dinosaur, Dragon, Unicorn, Butterfly, Hedgehog"),
        ("22222", "Ice Cream, Hot Dog, Teddy Bear, Fire Truck, Ladybug")],
    # Christmas lists, played in game mode 4
    5: [("00000", "Elf, Gift, Star, Bell, Snow"),
        ("00100", "Sled, Sock, Deer, Pine, Drum"),
        ("01010", "Santa, Angel, Candy, Scarf, Gloves"),
        ("10101", "Cookie, Candle, Ribbon, Skate, Turkey"),
        ("11111", "Snowman, Present, Sleigh, Penguin, Church"),
        ("11211", "Reindeer, Snowflake, Chocolate, Fireworks, Mountain"),
        ("12121", "Polar Bear, Stocking, Lollipop, Skier, Confetti"),
        ("21212", "Mrs Claus, Snowboard, Shooting Star, Sparkler, Sparkle"),
        ("22222", "Santa Claus, Christmas Tree, Hot Chocolate, Party Hat, Dove")],
}

THEMES = [
    # 0 Countries
    [("00000", "Peru, Cuba, Fiji, Mali, Chad"),
     ("00100", "Oman, Laos, Togo, Japan, China"),
     ("01010", "India, Italy, Spain, Egypt, Kenya"),
     ("10101", "Chile, Nepal, Ghana, Qatar, Wales"),
     ("11111", "France, Brazil, Canada, Mexico, Greece"),
     ("11211", "Sweden, Norway, Poland, Jamaica, Ireland"),
     ("12121", "Germany, Finland, Denmark, Austria, Belgium"),
     ("21212", "Morocco, Nigeria, Vietnam, Iceland, England"),
     ("22222", "Scotland, Australia, Argentina, New Zealand, South Africa")],
    # 1 City
    [("00000", "Bus, Car, Taxi, Tram, Bike"),
     ("00100", "Road, Shop, Park, Stop, Map"),
     ("01010", "Bank, Cafe, City, Metro, Hotel"),
     ("10101", "Tower, Train, Truck, Night, Crane"),
     ("11111", "Bridge, Statue, Circus, Cinema, Petrol"),
     ("11211", "Scooter, Station, Parking, Bus Stop, Roadwork"),
     ("12121", "Fountain, Carousel, Motorbike, Ambulance, Police Car"),
     ("21212", "Skyscraper, Fire Truck, Post Office, Playground, Museum"),
     ("22222", "Traffic Light, Ferris Wheel, Police Car, Bus Stop, Skyscraper")],
    # 2 Appliances
    [("00000", "Fax, Plug, Bulb, Radio, Watch"),
     ("00100", "Timer, Razor, Pager, Phone, Clock"),
     ("01010", "Laptop, Camera, Toilet, Shower, Mouse"),
     ("10101", "Printer, Speaker, Battery, Bathtub, Mouse"),
     ("11111", "Keyboard, Computer, Joystick, Elevator, Laptop"),
     ("11211", "Projector, Telephone, Stopwatch, Flashlight, Printer"),
     ("12121", "Headphones, Microphone, Television, Mouse, Keyboard"),
     ("21212", "Alarm Clock, Video Camera, Mobile Phone, Computer, Television"),
     ("22222", "Headphones, Flashlight, Microphone, Alarm Clock, Video Camera")],
    # 3 Profession
    [("00000", "Vet, Chef, Cook, Nurse, Pilot"),
     ("00100", "Judge, Guard, Clown, Coder, Clerk"),
     ("01010", "Baker, Doctor, Farmer, Singer, Artist"),
     ("10101", "Dancer, Cowboy, Barber, Police, Sailor"),
     ("11111", "Lifeguard, Worker, Builder, Teacher, Student"),
     ("11211", "Painter, Postman, Juggler, Mechanic, Doctor"),
     ("12121", "Scientist, Detective, Astronaut, Fisherman, Teacher"),
     ("21212", "Firefighter, Mechanic, Scientist, Farmer, Builder"),
     ("22222", "Astronaut, Detective, Firefighter, Fisherman, Postman")],
    # 4 Building
    [("00000", "Hut, Tent, Door, Bank, Mall"),
     ("00100", "Home, Shop, House, Hotel, Store"),
     ("01010", "Brick, Crane, Tower, School, Castle"),
     ("10101", "Church, Temple, Mosque, Office, Palace"),
     ("11111", "Window, Ladder, Chapel, Shrine, Houses"),
     ("11211", "Factory, Stadium, Museum, Hospital, Old House"),
     ("12121", "Elevator, Synagogue, Skyscraper, Castle, Church"),
     ("21212", "Post Office, Hospital, Factory, Stadium, Museum"),
     ("22222", "Skyscraper, Synagogue, Post Office, Elevator, Hospital")],
    # 5 BodyParts
    [("00000", "Ear, Eye, Leg, Arm, Lip"),
     ("00100", "Hand, Foot, Nose, Face, Hair"),
     ("01010", "Bone, Head, Fist, Eyes, Tooth"),
     ("10101", "Mouth, Brain, Heart, Lungs, Thumb"),
     ("11111", "Skull, Nails, Blood, Beard, Palms"),
     ("11211", "Finger, Tongue, Muscle, Tooth, Mouth"),
     ("12121", "Heartbeat, Finger, Tongue, Brain, Lungs"),
     ("21212", "Muscle, Skull, Thumb, Beard, Nails"),
     ("22222", "Heartbeat, Tongue, Finger, Muscle, Blood")],
    # 6 Sports
    [("00000", "Golf, Judo, Polo, Yoga, Pool"),
     ("00100", "Chess, Darts, Rugby, Canoe, Tennis"),
     ("01010", "Hockey, Soccer, Boxing, Rowing, Diving"),
     ("10101", "Skiing, Surfing, Cricket, Bowling, Fencing"),
     ("11111", "Cycling, Running, Archery, Sailing, Curling"),
     ("11211", "Skating, Baseball, Softball, Climbing, Frisbee"),
     ("12121", "Lacrosse, Handball, Swimming, Sledding, Wrestling"),
     ("21212", "Badminton, Ping Pong, Boomerang, Volleyball, Basketball"),
     ("22222", "Gymnastics, Skateboard, Snowboarding, Horse Racing, Weightlifting")],
    # 7 Stationary
    [("00000", "Pen, Pin, Bin, Card, Memo"),
     ("00100", "Book, Ruler, Paper, Label, Chart"),
     ("01010", "Books, Notepad, Globe, Pencil, Crayon"),
     ("10101", "Folder, Scroll, Abacus, Ledger, Map Pin"),
     ("11111", "Notebook, Envelope, Calendar, Backpack, Bookmark"),
     ("11211", "Scissors, Triangle, File Box, Clipboard, Paperclip"),
     ("12121", "Briefcase, Newspaper, Magnifier, Paintbrush, Scissors"),
     ("21212", "Fountain Pen, Calendar, Clipboard, Paperclip, Notebook"),
     ("22222", "Paintbrush, Newspaper, Magnifier, Fountain Pen, Briefcase")],
]

for m, levels in REGULAR.items():
    assert len(levels) == 9
    for i, (modes, words) in enumerate(levels):
        LEVELS[f"Mode{m}_Level{i + 1}"] = _lv(modes, words)
assert len(THEMES) == 8
for t, levels in enumerate(THEMES):
    assert len(levels) == 9
    for i, (modes, words) in enumerate(levels):
        LEVELS[f"Theme{t}_Level{i + 1}"] = _lv(modes, words)

pic("Cook", "🍳")


def all_words():
    """Every distinct word of every level, lower case, with the card names it needs."""
    seen = {}
    for name, entries in LEVELS.items():
        for _, w in entries:
            seen.setdefault(w.lower(), set()).add(name.startswith("Theme"))
    return seen
