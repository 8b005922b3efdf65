function main(n) { return echo(echo(echo(true))) + n; }
