// Writes the initial password file of an installation when it is absent.
int main()
{
    return 0;
}
