// Links everything the command-line tools link (the model, the song and
// analysis tools) and keeps every shared library of that link as a
// dependency, called or not, so that a test sees a widget library linked
// into the model by mistake. The tools themselves load only what they call.
int main()
{
    return 0;
}
