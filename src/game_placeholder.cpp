// Keeps the game library non-empty until its first classes land.
namespace karvost_game_placeholder { int unused = 0; }
