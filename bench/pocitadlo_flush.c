/* Counts the flushes of a process (fsync, fdatasync, syncfs), its own and
 * those of the libraries it uses, for the benchmark of a run:
 *   LD_PRELOAD=libpocitadlo_flush.so MIRVANO_BENCH_FLUSH=count-file program ...
 * writes the count into count-file when the process ends, followed by the
 * peak resident memory of the program since it started (VmHWM, in kB; the
 * rusage of a forked child counts the parent's pages it had before exec). With
 * MIRVANO_BENCH_BEZ_FLUSH=1 every flush is counted and answered as done
 * without reaching the disk, for a run to compare against. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>

static atomic_long pocet;

static int bez_flush(void) {
  const char* hodnota = getenv("MIRVANO_BENCH_BEZ_FLUSH");
  return hodnota != NULL && hodnota[0] == '1';
}

#define PREPOJ(nazov)                                         \
  int nazov(int fd) {                                         \
    static int (*povodna)(int);                               \
    atomic_fetch_add(&pocet, 1);                              \
    if (bez_flush()) return 0;                                \
    if (!povodna) *(void**)&povodna = dlsym(RTLD_NEXT, #nazov); \
    return povodna(fd);                                       \
  }

PREPOJ(fsync)
PREPOJ(fdatasync)
PREPOJ(syncfs)

__attribute__((destructor)) static void zapis_pocet(void) {
  const char* subor = getenv("MIRVANO_BENCH_FLUSH");
  if (subor == NULL) return;
  FILE* f = fopen(subor, "w");
  if (f == NULL) return;
  fprintf(f, "%ld\n", (long)atomic_load(&pocet));
  FILE* stav = fopen("/proc/self/status", "r");
  if (stav != NULL) {
    char riadok[256];
    long kb;
    while (fgets(riadok, sizeof riadok, stav) != NULL)
      if (sscanf(riadok, "VmHWM: %ld kB", &kb) == 1) fprintf(f, "%ld\n", kb);
    fclose(stav);
  }
  fclose(f);
}
