// The tool's entry: chooses the host and runs the program. (First form: nothing to run yet.)
int main() { return 0; }
