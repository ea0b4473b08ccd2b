#!/usr/bin/python3
"""A TCP proxy on loopback that holds every piece of data it passes, each
way, for a delay drawn from MS +- ROZRZUT milliseconds, keeping each
direction's order: a Wi-Fi link between a phone and the laptop, made on
this machine.

    opozniacz.py TARGET_PORT [MS [ROZRZUT]]

Listens on a free port of 127.0.0.1 and prints it on its first line.
"""
import asyncio
import random
import sys

cel = int(sys.argv[1])
srednio = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
rozrzut = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0


async def pompuj(czytnik, pisarz):
    kolejka = asyncio.Queue()
    petla = asyncio.get_running_loop()

    async def pisz():
        while True:
            kiedy, dane = await kolejka.get()
            if dane is None:
                break
            czekaj = kiedy - petla.time()
            if czekaj > 0:
                await asyncio.sleep(czekaj)
            pisarz.write(dane)
            await pisarz.drain()
        pisarz.close()

    zadanie = asyncio.ensure_future(pisz())
    ostatni = 0.0
    try:
        while True:
            dane = await czytnik.read(65536)
            if not dane:
                break
            # No piece overtakes the one before it: TCP keeps the order.
            ostatni = max(ostatni, petla.time() + random.uniform(srednio - rozrzut, srednio + rozrzut) / 1000)
            kolejka.put_nowait((ostatni, dane))
    except (ConnectionError, OSError):
        pass
    kolejka.put_nowait((ostatni, None))
    try:
        await zadanie
    except (ConnectionError, OSError):
        pass


async def polaczenie(czytnik, pisarz):
    try:
        c, p = await asyncio.open_connection("127.0.0.1", cel)
    except OSError:
        pisarz.close()
        return
    await asyncio.gather(pompuj(czytnik, p), pompuj(c, pisarz))


async def main():
    serwer = await asyncio.start_server(polaczenie, "127.0.0.1", 0)
    print(serwer.sockets[0].getsockname()[1], flush=True)
    async with serwer:
        await serwer.serve_forever()


asyncio.run(main())
