// The item catalogue: the five tables of collectible items.

#include "stats/item_catalogue.h"

// The codes skip 20, so a row's position does not give its code, and a row must be found by its
// number. The header declares each table with its length, so adding or removing a row here means
// changing the length there too, or this file does not compile.
const ItemEntry toolItems[] = {
    {"GAME_INGAMEICONZ_TOOLZ_BOMBZ", "Bomb", 1},
    {"GAME_INGAMEICONZ_TOOLZ_BOOMERANGZ", "Boomerang", 2},
    {"GAME_INGAMEICONZ_TOOLZ_BRICKZ", "Brick Laying Tools", 3},
    {"GAME_INGAMEICONZ_TOOLZ_CLUBZ", "Club", 4},
    {"GAME_INGAMEICONZ_TOOLZ_GAUNTLETZ", "Gauntletz", 5},
    {"GAME_INGAMEICONZ_TOOLZ_GLOVEZ", "Boxing Gloves", 6},
    {"GAME_INGAMEICONZ_TOOLZ_GOOBERZ", "Goober", 7},
    {"GAME_INGAMEICONZ_TOOLZ_GRAVITYBOOTZ", "Gravity Boots", 8},
    {"GAME_INGAMEICONZ_TOOLZ_GUNHATZ", "Gun Hat", 9},
    {"GAME_INGAMEICONZ_TOOLZ_NERFGUNZ", "Sponge Gun", 10},
    {"GAME_INGAMEICONZ_TOOLZ_ROCKZ", "Rock", 11},
    {"GAME_INGAMEICONZ_TOOLZ_SHIELDZ", "Shield", 12},
    {"GAME_INGAMEICONZ_TOOLZ_SHOVELZ", "Shovel", 13},
    {"GAME_INGAMEICONZ_TOOLZ_SPRINGZ", "Spring", 14},
    {"GAME_INGAMEICONZ_TOOLZ_SPYZ", "Spy Gear", 15},
    {"GAME_INGAMEICONZ_TOOLZ_SWORDZ", "Sword", 16},
    {"GAME_INGAMEICONZ_TOOLZ_TIMEBOMBZ", "Time-Bomb", 17},
    {"GAME_INGAMEICONZ_TOOLZ_TOOBZ", "Toob", 18},
    {"GAME_INGAMEICONZ_TOOLZ_WANDZ", "Magic Wand", 19},
    {"GAME_INGAMEICONZ_TOOLZ_WELDERZ", "Welder's Kit", 21},
    {"GAME_INGAMEICONZ_TOOLZ_WINGZ", "Wings", 22},
};

// These codes carry on from the tools' last, 22. A code must stay unique across all the tables,
// because a covering object or megaphone gives only the code and not its table.
const ItemEntry toyItems[] = {
    {"GAME_INGAMEICONZ_TOYZ_BABYWALKERZ", "Baby-Walker", 23},
    {"GAME_INGAMEICONZ_TOYZ_BEACHBALLZ", "Beach Ball", 24},
    {"GAME_INGAMEICONZ_TOYZ_BIGWHEELZ", "Monster Wheels", 25},
    {"GAME_INGAMEICONZ_TOYZ_GOKARTZ", "Go-Kart", 26},
    {"GAME_INGAMEICONZ_TOYZ_JACKINTHEBOXZ", "Jack-In-The-Box", 27},
    {"GAME_INGAMEICONZ_TOYZ_JUMPROPEZ", "Jumprope", 28},
    {"GAME_INGAMEICONZ_TOYZ_POGOSTICKZ", "Pogo-Stick", 29},
    {"GAME_INGAMEICONZ_TOYZ_SCROLLZ", "Scroll", 30},
    {"GAME_INGAMEICONZ_TOYZ_SQUEAKTOYZ", "Squeak Toy", 31},
    {"GAME_INGAMEICONZ_TOYZ_YOYOZ", "Yo-yo", 32},
};

// New codes here must keep clear of 50, which means a megaphone under a cover and not an item.
const ItemEntry powerupItems[] = {
    {"GAME_INGAMEICONZ_POWERUPZ_GHOST", "Invisibility", 54},
    {"GAME_INGAMEICONZ_POWERUPZ_SUPERSPEED", "Super Speed", 55},
    {"GAME_INGAMEICONZ_POWERUPZ_INVULNERABILITY", "Invulnerability", 56},
    {"GAME_INGAMEICONZ_POWERUPZ_CONVERSION", "Conversion", 57},
    {"GAME_INGAMEICONZ_POWERUPZ_DEATHTOUCH", "Death Touch", 58},
    {"GAME_INGAMEICONZ_POWERUPZ_ROIDZ", "Roidz", 59},
    {"GAME_INGAMEICONZ_POWERUPZ_REACTIVEARMOR", "Reactive Armor", 60},
};

// The coin's image set is named among the powerups, but the table that holds a row decides its
// category, not the path.
const ItemEntry coinItems[] = {
    {"GAME_INGAMEICONZ_POWERUPZ_COIN", "Coin", 80},
};

// The order must stay W, A, R, P: the check for repeated letters pairs these rows by position with
// its own list, and its assertion compares only the lengths. It also matches entries by display
// name, quotation marks included.
const ItemEntry warpLetterItems[] = {
    {"GAME_INGAMEICONZ_SECRETW", "\"W\" Letter", 90},
    {"GAME_INGAMEICONZ_SECRETA", "\"A\" Letter", 91},
    {"GAME_INGAMEICONZ_SECRETR", "\"R\" Letter", 92},
    {"GAME_INGAMEICONZ_SECRETP", "\"P\" Letter", 93},
};
