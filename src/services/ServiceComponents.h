// Registers the services' components with the template reader (the house video spot).
#pragma once

void RegisterServiceComponents();
