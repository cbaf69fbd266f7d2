// Czech names of the physical features, the kraje, and corrections of states and capitals.
#include "map_builder/curated.hpp"

namespace {

using G = AreaGroup;

constexpr CuratedCountry kCountries[] = {
    {"SWZ", "Eswatini"},                 // renamed in 2018
    {"USA", "Spojené státy americké"},
};

constexpr CapitalFix kCapitalFixes[] = {
    {"Dodoma", "TZ", true},          {"Dar es Salaam", "TZ", false},
    {"Porto-Novo", "BJ", true},      {"Cotonou", "BJ", false},
    {"Gitega", "BI", true},          {"Bujumbura", "BI", false},  // the capital since 2019
    {"Yamoussoukro", "CI", true},    {"Abidjan", "CI", false},
    {"Sucre", "BO", true},           {"La Paz", "BO", false},     // the seat of government only
    {"Hargeysa", "-99", false},                                   // Somaliland is no recognised state
};

// The Sargasso Sea, a box in the open ocean without a coast, is left out.
constexpr CuratedArea kMarine[] = {
    // Oceans.
    {"North Pacific Ocean", "Tichý oceán", G::Ocean, false},
    {"South Pacific Ocean", "Tichý oceán", G::Ocean, false},
    {"North Atlantic Ocean", "Atlantský oceán", G::Ocean, false},
    {"South Atlantic Ocean", "Atlantský oceán", G::Ocean, false},
    {"Indian Ocean", "Indický oceán", G::Ocean, false},
    {"Arctic Ocean", "Severní ledový oceán", G::Ocean, false},
    {"Southern Ocean", "Jižní oceán", G::Ocean, false},
    // Seas, gulfs and straits of Europe.
    {"Mediterranean Sea", "Středozemní moře", G::Sea, true},
    {"North Sea", "Severní moře", G::Sea, true},
    {"Baltic Sea", "Baltské moře", G::Sea, true},
    {"Black Sea", "Černé moře", G::Sea, true},
    {"Norwegian Sea", "Norské moře", G::Sea, true},
    {"Barents Sea", "Barentsovo moře", G::Sea, true},
    {"White Sea", "Bílé moře", G::Sea, true},
    {"Adriatic Sea", "Jaderské moře", G::Sea, true},
    {"Aegean Sea", "Egejské moře", G::Sea, true},
    {"Tyrrhenian Sea", "Tyrhénské moře", G::Sea, true},
    {"Ionian Sea", "Jónské moře", G::Sea, true},
    {"Ligurian Sea", "Ligurské moře", G::Sea, true},
    {"Balearic Sea", "Baleárské moře", G::Sea, true},
    {"Irish Sea", "Irské moře", G::Sea, true},
    {"Sea of Azov", "Azovské moře", G::Sea, true},
    {"Sea of Marmara", "Marmarské moře", G::Sea, true},
    {"Bay of Biscay", "Biskajský záliv", G::Sea, true},
    {"Gulf of Bothnia", "Botnický záliv", G::Sea, true},
    {"Gulf of Finland", "Finský záliv", G::Sea, true},
    {"Gulf of Riga", "Rižský záliv", G::Sea, true},
    {"Kattegat", "Kattegat", G::Sea, true},
    {"Skagerrak", "Skagerrak", G::Sea, true},
    {"English Channel", "Lamanšský průliv", G::Sea, true},
    {"Strait of Gibraltar", "Gibraltarský průliv", G::Sea, true},
    {"Bosporus", "Bospor", G::Sea, true},
    {"Dardanelles", "Dardanely", G::Sea, true},
    // Seas, gulfs and straits of the world.
    {"Caribbean Sea", "Karibské moře", G::Sea, false},
    {"Gulf of Mexico", "Mexický záliv", G::Sea, false},
    {"Red Sea", "Rudé moře", G::Sea, false},
    {"Arabian Sea", "Arabské moře", G::Sea, false},
    {"Persian Gulf", "Perský záliv", G::Sea, false},
    {"Gulf of Aden", "Adenský záliv", G::Sea, false},
    {"Bay of Bengal", "Bengálský záliv", G::Sea, false},
    {"South China Sea", "Jihočínské moře", G::Sea, false},
    {"East China Sea", "Východočínské moře", G::Sea, false},
    {"Yellow Sea", "Žluté moře", G::Sea, false},
    {"Sea of Japan", "Japonské moře", G::Sea, false},
    {"Sea of Okhotsk", "Ochotské moře", G::Sea, false},
    {"Bering Sea", "Beringovo moře", G::Sea, false},
    {"Philippine Sea", "Filipínské moře", G::Sea, false},
    {"Coral Sea", "Korálové moře", G::Sea, false},
    {"Tasman Sea", "Tasmanovo moře", G::Sea, false},
    {"Arafura Sea", "Arafurské moře", G::Sea, false},
    {"Timor Sea", "Timorské moře", G::Sea, false},
    {"Java Sea", "Jávské moře", G::Sea, false},
    {"Andaman Sea", "Andamanské moře", G::Sea, false},
    {"Gulf of Thailand", "Thajský záliv", G::Sea, false},
    {"Hudson Bay", "Hudsonův záliv", G::Sea, false},
    {"Baffin Bay", "Baffinův záliv", G::Sea, false},
    {"Labrador Sea", "Labradorské moře", G::Sea, false},
    {"Greenland Sea", "Grónské moře", G::Sea, false},
    {"Kara Sea", "Karské moře", G::Sea, false},
    {"Laptev Sea", "Moře Laptěvů", G::Sea, false},
    {"East Siberian Sea", "Východosibiřské moře", G::Sea, false},
    {"Chukchi Sea", "Čukotské moře", G::Sea, false},
    {"Beaufort Sea", "Beaufortovo moře", G::Sea, false},
    {"Gulf of Alaska", "Aljašský záliv", G::Sea, false},
    {"Golfo de California", "Kalifornský záliv", G::Sea, false},
    {"Gulf of Guinea", "Guinejský záliv", G::Sea, false},
    {"Mozambique Channel", "Mosambický průliv", G::Sea, false},
    {"Great Australian Bight", "Velký australský záliv", G::Sea, false},
    {"Weddell Sea", "Weddellovo moře", G::Sea, false},
    {"Ross Sea", "Rossovo moře", G::Sea, false},
    {"Drake Passage", "Drakeův průliv", G::Sea, false},
    {"Strait of Malacca", "Malacký průliv", G::Sea, false},
};

// Features whose outline in the layer is not the feature's are left out rather than shown wrong:
// the Caucasus is a patch near Baku, the Karakum and the Kyzylkum lie north of where they are; the
// Himalayas, the Andes, the Urals, the Dinaric Alps, the Southern Carpathians, the Pontic, Brooks
// and Southern Alps ranges, the Libyan and Nubian deserts, the Atacama, the Negev, the Scandinavian,
// Balkan, Arabian, Yucatán and Antarctic peninsulas, Anatolia and the Lesser Antilles are strips
// along a coast or scraps of the feature. The Sahara is the layer's Sahara with the ergs, hamadas,
// deserts and mountains within it that the layer holds apart.
constexpr CuratedArea kRegions[] = {
    // Mountain ranges of Europe.
    {"Alps", "Alpy", G::Range, true},
    {"Carpathian Mountains", "Karpaty", G::Range, true},
    {"Pyrenees", "Pyreneje", G::Range, true},
    {"Appennini", "Apeniny", G::Range, true},
    {"Kjølen Mountains", "Skandinávské pohoří", G::Range, true},
    {"Balkan Mts.", "Stará planina", G::Range, true},
    {"Böhmerwald", "Šumava", G::Range, true},
    {"Erzgebirge", "Krušné hory", G::Range, true},
    {"Sudetes Mts.", "Sudety", G::Range, true},
    {"Harz", "Harz", G::Range, true},
    {"Jura", "Jura", G::Range, true},
    {"Vosges", "Vogézy", G::Range, true},
    {"Ardennes", "Ardeny", G::Range, true},
    {"Cord. Cantábrica", "Kantabrijské pohoří", G::Range, true},
    {"Sierra Morena", "Sierra Morena", G::Range, true},
    // Mountain ranges of the world.
    {"Rocky Mountains", "Skalnaté hory", G::Range, false},
    {"Appalachian Mts.", "Appalačské pohoří", G::Range, false},
    {"Sierra Nevada", "Sierra Nevada", G::Range, false},
    {"Cascade Range", "Kaskádové pohoří", G::Range, false},
    {"Alaska Range", "Aljašské pohoří", G::Range, false},
    {"Sierra Madre Occidental", "Západní Sierra Madre", G::Range, false},
    {"Sierra Madre Oriental", "Východní Sierra Madre", G::Range, false},
    {"Tian Shan", "Ťan-šan", G::Range, false},
    {"Altay Mountains", "Altaj", G::Range, false},
    {"Hindu Kush", "Hindúkuš", G::Range, false},
    {"Karakoram Ra.", "Karákóram", G::Range, false},
    {"Pamirs", "Pamír", G::Range, false},
    {"Kunlun Mountains", "Kchun-lun", G::Range, false},
    {"Zagros Mountains", "Zagros", G::Range, false},
    {"Elburz Mts.", "Elborz", G::Range, false},
    {"Lesser Caucasus", "Malý Kavkaz", G::Range, false},
    {"Verkhoyansk Range", "Verchojanské pohoří", G::Range, false},
    {"Western Ghats", "Západní Ghát", G::Range, false},
    {"Eastern Ghats", "Východní Ghát", G::Range, false},
    {"Atlas Mountains", "Atlas", G::Range, false},
    {"Ethiopian Highlands", "Etiopská vysočina", G::Range, false},
    {"Drakensberg", "Dračí hory", G::Range, false},
    {"Great Dividing Range", "Velké předělové pohoří", G::Range, false},
    {"Transantarctic Mountains", "Transantarktické pohoří", G::Range, false},
    // Deserts.
    {"Sahara", "Sahara", G::Desert, false},
    {"Libyan Desert", "Sahara", G::Desert, false},
    {"Western Desert", "Sahara", G::Desert, false},
    {"Nubian Desert", "Sahara", G::Desert, false},
    {"Eastern Desert", "Sahara", G::Desert, false},
    {"El Djouf", "Sahara", G::Desert, false},
    {"Grand Erg Occidental", "Sahara", G::Desert, false},
    {"Grand Erg Oriental", "Sahara", G::Desert, false},
    {"‘Erg Chech", "Sahara", G::Desert, false},
    {"‘Erg Iguidi", "Sahara", G::Desert, false},
    {"Ténéré", "Sahara", G::Desert, false},
    {"Tassili oua-n-Ahaggar", "Sahara", G::Desert, false},
    {"Tassili-n-Ajjer", "Sahara", G::Desert, false},
    {"Idhän Murzuq", "Sahara", G::Desert, false},
    {"Hamada du Drâa", "Sahara", G::Desert, false},
    {"Hamada de Tinrhert", "Sahara", G::Desert, false},
    {"Akchâr", "Sahara", G::Desert, false},
    {"Ahaggar Mts.", "Sahara", G::Desert, false},
    {"Tibesti Mts.", "Sahara", G::Desert, false},
    {"Aïr Mts.", "Sahara", G::Desert, false},
    {"Kalahari Desert", "Kalahari", G::Desert, false},
    {"Namib Desert", "Namib", G::Desert, false},
    {"Gobi Desert", "Gobi", G::Desert, false},
    {"Taklimakan Desert", "Taklamakan", G::Desert, false},
    {"Rub’ al Khali", "Rub al-Chálí", G::Desert, false},
    {"Syrian Desert", "Syrská poušť", G::Desert, false},
    {"Thar Desert", "Thar", G::Desert, false},
    {"Lut Desert", "Dašt-e Lút", G::Desert, false},
    {"Kavir Desert", "Dašt-e Kavír", G::Desert, false},
    {"Sonoran Desert", "Sonorská poušť", G::Desert, false},
    {"Chihuahuan Desert", "Chihuahuanská poušť", G::Desert, false},
    {"Great Sandy Desert", "Velká písečná poušť", G::Desert, false},
    {"Great Victoria Desert", "Velká Viktoriina poušť", G::Desert, false},
    {"Gibson Desert", "Gibsonova poušť", G::Desert, false},
    // Islands and island groups (not those that share the name of a state: Island, Madagaskar, ...).
    {"Great Britain", "Velká Británie", G::Island, true},
    {"British Isles", "Britské ostrovy", G::Island, true},
    {"Corse", "Korsika", G::Island, true},
    {"Sardegna", "Sardinie", G::Island, true},
    {"Sicilia", "Sicílie", G::Island, true},
    {"Balearic Is.", "Baleáry", G::Island, true},
    {"Svalbard", "Špicberky", G::Island, true},
    {"Novaya Zemlya", "Nová země", G::Island, true},
    {"Franz Josef Land", "Země Františka Josefa", G::Island, true},
    {"Açores", "Azory", G::Island, true},
    {"Borneo", "Borneo", G::Island, false},
    {"Sumatra", "Sumatra", G::Island, false},
    {"Java", "Jáva", G::Island, false},
    {"Sulawesi", "Sulawesi", G::Island, false},
    {"New Guinea", "Nová Guinea", G::Island, false},
    {"Honshü", "Honšú", G::Island, false},
    {"Hokkaidö", "Hokkaidó", G::Island, false},
    {"Kyüshü", "Kjúšú", G::Island, false},
    {"Shikoku", "Šikoku", G::Island, false},
    {"Sakhalin", "Sachalin", G::Island, false},
    {"Luzon", "Luzon", G::Island, false},
    {"Mindanao", "Mindanao", G::Island, false},
    {"North Island", "Severní ostrov", G::Island, false},
    {"South Island", "Jižní ostrov", G::Island, false},
    {"Tasmania", "Tasmánie", G::Island, false},
    {"Baffin Island", "Baffinův ostrov", G::Island, false},
    {"Ellesmere Island", "Ellesmerův ostrov", G::Island, false},
    {"Island of Newfoundland", "Newfoundland", G::Island, false},
    {"Vancouver Island", "Vancouverův ostrov", G::Island, false},
    {"Tierra del Fuego", "Ohňová země", G::Island, false},
    {"Hawaiian Islands", "Havajské ostrovy", G::Island, false},
    {"Aleutian Islands", "Aleuty", G::Island, false},
    {"Greater Antilles", "Velké Antily", G::Island, false},
    {"Greater Sunda Islands", "Velké Sundy", G::Island, false},
    {"Lesser Sunda Islands", "Malé Sundy", G::Island, false},
    {"Moluccas", "Moluky", G::Island, false},
    {"Severnaya Zemlya", "Severní země", G::Island, false},
    {"New Siberian Islands", "Novosibiřské ostrovy", G::Island, false},
    // Peninsulas.
    {"Jutland", "Jutský poloostrov", G::Peninsula, true},
    {"Crimea", "Krym", G::Peninsula, true},
    {"Kola Peninsula", "Kolský poloostrov", G::Peninsula, true},
    {"India", "Přední Indie", G::Peninsula, false},
    {"Indochina Peninsula", "Zadní Indie", G::Peninsula, false},
    {"Malay Peninsula", "Malajský poloostrov", G::Peninsula, false},
    {"Korea", "Korejský poloostrov", G::Peninsula, false},
    {"Kamchatka Peninsula", "Kamčatka", G::Peninsula, false},
    {"Taymyr Peninsula", "Tajmyr", G::Peninsula, false},
    {"Yamal Peninsula", "Jamal", G::Peninsula, false},
    {"Somali Peninsula", "Somálský poloostrov", G::Peninsula, false},
    {"Alaska Peninsula", "Aljašský poloostrov", G::Peninsula, false},
    {"Baja California", "Kalifornský poloostrov", G::Peninsula, false},
};

constexpr CuratedSummit kSummits[] = {
    {"Mt. Everest", "Mount Everest"},
    {"K2", "K2"},
    {"Kanchenjunga", "Kančendženga"},
    {"Dhaulagiri", "Dhaulágirí"},
    {"Nanga Parbat", "Nanga Parbat"},
    {"Pik Pobeda", "Pik Pobědy"},
    {"Kailash", "Kailás"},
    {"Cerro Aconcagua", "Aconcagua"},
    {"Nevado Ojos del Salado", "Ojos del Salado"},
    {"Nevado Huascarán", "Huascarán"},
    {"Chimborazo", "Chimborazo"},
    {"Denali", "Denali"},
    {"Mt. Logan", "Mount Logan"},
    {"Pico de Orizaba", "Pico de Orizaba"},
    {"Volcán Popocatépetl", "Popocatépetl"},
    {"Mt. Whitney", "Mount Whitney"},
    {"Mauna Kea", "Mauna Kea"},
    {"Mt. Kilimanjaro", "Kilimandžáro"},
    {"Mt. Kenya", "Mount Kenya"},
    {"Jebel Toubkal", "Tubkal"},
    {"Pico del Teide", "Pico del Teide"},
    {"Gora Elbrus", "Elbrus"},
    {"Mount Ararat", "Ararat"},
    {"Mt. Damavand", "Damávand"},
    {"Fuji", "Fudži"},
    {"Gunung Kinabalu", "Kinabalu"},
    {"Puncak Jaya", "Puncak Jaya"},
    {"Mt. Kosciuszko", "Kosciuszko"},
    {"Vinson Massif", "Vinsonův masiv"},
    {"Mt. Blanc", "Mont Blanc"},
    {"Matterhorn", "Matterhorn"},
    {"Grossglockner", "Grossglockner"},
    {"Zugspitze", "Zugspitze"},
    {"Triglav", "Triglav"},
    {"Gerlach", "Gerlachovský štít"},
    {"Musala", "Musala"},
    {"Mt. Olympus", "Olymp"},  // of the two, the higher: the Greek one
    {"Pico de Aneto", "Aneto"},
    {"Monte Etna", "Etna"},
    {"Vesuvio", "Vesuv"},
    {"Ben Nevis", "Ben Nevis"},
    {"Sněžka", "Sněžka"},
};

constexpr CuratedKraj kKraje[] = {
    {"CZ-10", "Hlavní město Praha", "Praha"},
    {"CZ-20", "Středočeský kraj", "Praha"},
    {"CZ-31", "Jihočeský kraj", "České Budějovice"},
    {"CZ-32", "Plzeňský kraj", "Plzeň"},
    {"CZ-41", "Karlovarský kraj", "Karlovy Vary"},
    {"CZ-42", "Ústecký kraj", "Ústí nad Labem"},
    {"CZ-51", "Liberecký kraj", "Liberec"},
    {"CZ-52", "Královéhradecký kraj", "Hradec Králové"},
    {"CZ-53", "Pardubický kraj", "Pardubice"},
    {"CZ-63", "Kraj Vysočina", "Jihlava"},
    {"CZ-64", "Jihomoravský kraj", "Brno"},
    {"CZ-71", "Olomoucký kraj", "Olomouc"},
    {"CZ-72", "Zlínský kraj", "Zlín"},
    {"CZ-80", "Moravskoslezský kraj", "Ostrava"},
};

// Waters of one name far apart, by the country where each lies. The one named as its base keeps the
// name (or, when it is not the largest, is merged into the largest as a piece of it); an empty name
// leaves one out.
constexpr CuratedHomonym kHomonyms[] = {
    {"Morava", "Česko", "Morava"},
    {"Morava", "Srbsko", "Velká Morava"},
    {"Severn", "Spojené království", "Severn"},
    {"Red", "Čína", "Rudá řeka"},
    {"Gota", "Švédsko", "Göta älv"},
    {"Dráva", "Island", ""},  // no Drava flows in Iceland
};

// The Berounka begins where the Mže and the Radbuza meet in Plzeň.
constexpr RiverCut kRiverCuts[] = {
    {"Uhlava", "Berounka", 13.385, 180.0},
};

constexpr const char* kCzechRivers[] = {"Vltava", "Labe",     "Odra",    "Morava",       "Dyje",  "Ohře",
                                       "Sázava", "Berounka", "Svratka", "Lužická Nisa", "Orlice"};

// The European rivers' "Elbe" east of Hradec Králové runs along the Divoká Orlice and the Orlice.
constexpr PlacedName kMisplacedNames[] = {
    {"Lago di Como", {-180, -90, 9.0, 90}, "Lago Maggiore"},
    {"Elbe", {15.8, 49.9, 16.7, 50.5}, "Orlice"},
};

constexpr std::string_view kCompletedFromMedium[] = {"Tisa", "Nil", "Řeka svatého Vavřince", "Němen"};

}  // namespace

std::span<const std::string_view> rivers_completed_from_medium() { return kCompletedFromMedium; }
std::span<const PlacedName> misplaced_names() { return kMisplacedNames; }
std::span<const char* const> czech_rivers() { return kCzechRivers; }
std::span<const RiverCut> river_cuts() { return kRiverCuts; }
std::span<const CuratedHomonym> curated_homonyms() { return kHomonyms; }
std::span<const CuratedCountry> curated_countries() { return kCountries; }
std::span<const CapitalFix> capital_fixes() { return kCapitalFixes; }
std::span<const CuratedArea> curated_marine() { return kMarine; }
std::span<const CuratedArea> curated_regions() { return kRegions; }
std::span<const CuratedSummit> curated_summits() { return kSummits; }
std::span<const CuratedKraj> curated_kraje() { return kKraje; }
