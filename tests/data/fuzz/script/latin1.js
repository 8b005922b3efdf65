var s = echo("été");
throw new Error(s);
