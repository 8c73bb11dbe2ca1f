#include <cstdio>
int main() { std::puts("Pagoda"); return 0; }
