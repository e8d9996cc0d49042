"""This game's content pieces, for the scene scripts: the look (materials, colours, panels), the
two worlds, the vehicles and their cargo, and the gameplay scene's tasks and HUD."""
