echo(echo(NaN), echo(1e40));
while (true) {}
