// A library named like a sound plug-in that lacks the entry point.
int wvpUnrelatedFunction()
{
    return 42;
}
