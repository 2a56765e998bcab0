// djdrive: the game and its command line.
int main() { return 0; }
