// Makes every screen of the game known to the templates by its class name ("UIGame"), so a screen
// template's root can name its screen component.
#pragma once

void RegisterScreenComponents();
