// The handles the bots pose under. Like real lobbies, most are Latin-script
// nicknames and names, with some in other scripts and a few default-looking
// ones. Constant-initialised, so the list is complete before any code runs.
// Lengths count characters (code points), not UTF-8 bytes: 2 to 15 each.

#include "flow/MultiplayerInfo.h"

namespace isle {

constinit const std::array<std::string_view, MultiplayerInfo::PSEUDO_COUNT> MultiplayerInfo::PSEUDOS = {
    // Gamer-style handles.
    "ShadowFox", "BlazeRunner", "IronClaw", "NightOwl", "SkyHopper", "PixelPanda", "SilentArrow", "BraveBear",
    "SneakyCat", "TurboToad", "LazyLlama", "CaptainCrabClaw", "MightyMoose", "BridgeBoss", "ArrowAce",
    "IslandKing", "BlockBreaker", "WoodChopper", "StoneHeart", "BeeKeeper", "BearHug", "PushMaster",
    "EdgeWalker", "SplashZone", "NoobSlayer", "ProBuilder", "GameWizard", "SirLagsAlot", "ThunderPaw",
    "RocketSnail", "FluffyDragon", "GrumpyGoat", "SaltyPotato", "MangoTango", "WaffleKing", "CocoaBean",
    "BananaSplit", "PeanutButter", "CaptainNoob", "SpeedyTurtle", "JellyBean", "DizzyDuck", "EmberFly",
    "FrostFang", "EmberWolf", "AshWing", "DuskRaven", "NovaStrike", "PebbleToss", "TwigSnap", "MossyRock",
    "CloudHopper", "DriftWood", "SandyToes", "TideTurner", "KelpLord", "GullFeather", "FoxTrot", "BoltBow",
    "QuiverFull", "BowMaster", "SharpShot", "KeenEye", "SteadyAim", "Rookie", "Sparky", "Cubby", "Pogo",
    "Nugget", "Biscuit", "Pickles", "Waffles", "Noodle", "Dumpling", "Pretzel", "Sprout", "Bramble", "Thistle",
    "Clover", "Acorn", "Juniper", "Willow", "Maple", "Aspen", "Birch", "Cedar", "Fern", "xXRavenXx",
    "xxShadowxx", "lilbuilder", "bigwaddle", "sneakyfinn", "mrhoney", "missarrow", "captainsplash",
    // Handles with numbers.
    "Shadow77", "Blaze2012", "Frosty12", "Raven99", "Kai2010", "Mila23", "Noah2011", "Jonas07", "Felix31",
    "Ruby55", "PixelPanda42", "NightOwl101", "SkyHopper3", "IronClaw21", "Sparky500", "Nugget7", "Pogo22",
    "Gamer2015", "ProBuilder9", "ArrowAce33", "BridgeBoss5", "Leo2009", "Emma1212", "Lucas77", "Sofia03",
    "Tomas27", "Oscar11", "Hugo808", "Nova3000", "Echo202", "Bolt123", "Dash99", "Yeti9000", "Zap42",
    "Milo2013", "Ivy17", "Finn1", "Clover4", "Waffles10", "Noodle8", "Biscuit19", "TurboToad2", "GrumpyGoat6",
    "Rocket303", "MossyRock15", "EmberWolf24", "DuskRaven30", "AshWing2", "FoxTrot40", "KeenEye50",
    "SteadyAim60", "Rookie2014", "Cubby5", "Pebble707", "Sprout12", "Acorn3", "Maple2016", "Cedar19", "Rowan26",
    "Jade2008", "Omar10", "Priya98", "Kenji35", "Diego17", "Nadia29", "Sven44", "B3ar", "H0neyPot",
    "N00bHunter",
    // Default-looking names, as a new account gets them; one shows up twice.
    "Player104", "Player217", "Player358", "Player402", "Player499", "Player513", "Player586", "Player621",
    "Player674", "Player730", "Player748", "Player802", "Player839", "Player911", "Player027", "Player063",
    "Player145", "Player990", "Player621",
    // First names.
    "Emma", "Liam", "Olivia", "Noah", "Mia", "Lucas", "Sofia", "Mateo", "Hannah", "Jonas", "Lena", "Felix",
    "Clara", "Oscar", "Ella", "Hugo", "Nora", "Leo", "Ava", "Theo", "Ivy", "Max", "Lily", "Finn", "Zara",
    "Omar", "Aisha", "Ravi", "Priya", "Kenji", "Yuki", "Mei", "Diego", "Lucia", "Marco", "Giulia", "Pierre",
    "Camille", "Anouk", "Sven", "Freya", "Ingrid", "Lars", "Nina", "Tomas", "Elena", "Pablo", "Ines", "Tariq",
    "Amara", "Kofi", "Zola", "Nadia", "Ivan", "Olga", "Mila", "Dario", "Bruno", "Rosa", "Jasper", "Milo",
    "Ruby", "Iris", "Hazel", "Owen", "Caleb", "Maya", "Eli", "Jade", "Remy", "Aria", "Cole", "Tess", "Wade",
    "June", "Rex", "Gus", "Ada", "Otto", "Bea", "Jo", "Kai", "Ben", "Sam", "Dan", "Kate", "Anna", "Paul", "Rui",
    "Ana", "Zoé",
    // Surnames.
    "Johnson", "Miller", "Garcia", "Novak", "Kowalski", "Jensen", "Larsen", "Moreau", "Dubois", "Rossi",
    "Bianchi", "Schmidt", "Weber", "Fischer", "Silva", "Santos", "Costa", "Murphy", "Kelly", "Walsh",
    "Nakamura", "Tanaka", "Park", "Nguyen", "Tran", "Patel", "Khan", "Ivanov", "Petrov", "Horvat", "Varga",
    "Nagy", "Berg", "Foster", "Reyes", "Ortiz", "Castro", "Romero", "Okafor", "Mensah",
    // Short words.
    "Hop", "Zap", "Bolt", "Dash", "Echo", "Jolt", "Kite", "Mist", "Nova", "Quill", "Sage", "Vex", "Wisp",
    "Yeti", "Zen", "Ace", "Ash", "Bo", "Fig", "Gem", "Ink", "Jet", "Orb", "Pip", "Ram", "Sly", "Tag", "Ox",
    "Owl", "Raven", "Blaze", "Frost", "Ember", "Shadow", "Rocket", "Puddle", "Turbo", "Mango", "Peach", "Honey",
    "Pepper",
    // Two with a space.
    "Sir Hops", "Lil Pebble",
    // Chinese, Japanese, Korean and Cyrillic names.
    "快乐猫", "小明", "星星", "大熊", "白云", "飞鸟", "橘子", "阿强",
    "ねこまる",
    "하늘", "별빛", "토끼",
    "Медвежонок", "Саша", "Лиса", "Ветер", "Котик",
    // A name whose letters were lost on the way, as happens to some players.
    "?????",
};

}  // namespace isle
