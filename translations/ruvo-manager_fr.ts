<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AtomicFile</name>
    <message>
        <source>a folder has that name</source>
        <translation>un dossier porte ce nom</translation>
    </message>
    <message>
        <source>it is a FIFO (a named pipe), not a file</source>
        <translation>c&apos;est une FIFO (un tube nommé), pas un fichier</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>c&apos;est un périphérique, pas un fichier</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>c&apos;est un socket, pas un fichier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>the file is larger than %1 MiB, the most %2 may hold</source>
        <translation>le fichier dépasse %1 Mio, le maximum pour %2</translation>
    </message>
    <message>
        <source>its content cannot be made</source>
        <translation>son contenu ne peut pas être préparé</translation>
    </message>
    <message>
        <source>its links go round in a loop</source>
        <translation>ses liens symboliques tournent en boucle</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>le dossier «&#xa0;%1&#xa0;» n&apos;existe pas</translation>
    </message>
    <message>
        <source>it is a link to &quot;%1&quot;, whose folder does not exist</source>
        <translation>c&apos;est un lien vers «&#xa0;%1&#xa0;», dont le dossier n&apos;existe pas</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>le fichier est en lecture seule</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be written (%2). The file is saved by writing a new file in its folder and putting it in place of the old one, so that a failed save never leaves half a file</source>
        <translation>impossible d&apos;écrire dans le dossier «&#xa0;%1&#xa0;» (%2). Le fichier est enregistré en écrivant un nouveau fichier dans son dossier, qui prend ensuite la place de l&apos;ancien&#xa0;: ainsi, un enregistrement raté ne laisse jamais un fichier à moitié écrit</translation>
    </message>
    <message>
        <source>no new file can be made in the folder &quot;%1&quot; (%2)</source>
        <translation>impossible de créer un nouveau fichier dans le dossier «&#xa0;%1&#xa0;» (%2)</translation>
    </message>
</context>
<context>
    <name>Calibration</name>
    <message>
        <source>The target of %1 (&quot;%2&quot;) must be negative, like the step of %1 (%3 %4)</source>
        <translation>L&apos;objectif de %1 («&#xa0;%2&#xa0;») doit être négatif, comme le pas de %1 (%3 %4)</translation>
    </message>
    <message>
        <source>The target of %1 (&quot;%2&quot;) must be positive, like the step of %1 (%3 %4)</source>
        <translation>L&apos;objectif de %1 («&#xa0;%2&#xa0;») doit être positif, comme le pas de %1 (%3 %4)</translation>
    </message>
    <message>
        <source>The result of %1 (&quot;%2&quot;) must be negative, like the step of %1 (%3 %4)</source>
        <translation>Le résultat de %1 («&#xa0;%2&#xa0;») doit être négatif, comme le pas de %1 (%3 %4)</translation>
    </message>
    <message>
        <source>The result of %1 (&quot;%2&quot;) must be positive, like the step of %1 (%3 %4)</source>
        <translation>Le résultat de %1 («&#xa0;%2&#xa0;») doit être positif, comme le pas de %1 (%3 %4)</translation>
    </message>
    <message>
        <source>The target of %1 (&quot;%2&quot;) is not a number from -32768 to 32767; nothing was sent.</source>
        <translation>L&apos;objectif de %1 («&#xa0;%2&#xa0;») n&apos;est pas un nombre de -32768 à 32767&#xa0;; rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>; nothing was sent.</source>
        <translation>&#xa0;; rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>The target of %1 (&quot;%2&quot;) is not a number; nothing was saved.</source>
        <translation>L&apos;objectif de %1 («&#xa0;%2&#xa0;») n&apos;est pas un nombre&#xa0;; rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <source>The result of %1 (&quot;%2&quot;) is not a number; nothing was saved.</source>
        <translation>Le résultat de %1 («&#xa0;%2&#xa0;») n&apos;est pas un nombre&#xa0;; rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <source>; nothing was saved.</source>
        <translation>&#xa0;; rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <source>The calibration was saved to the settings file.</source>
        <translation>La calibration a été enregistrée dans le fichier de réglages.</translation>
    </message>
</context>
<context>
    <name>CardList</name>
    <message>
        <source>&quot;%1&quot; is not a card of the catalogue.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas une carte du catalogue.</translation>
    </message>
    <message>
        <source>The cards cannot be loaded from the settings file &quot;%1&quot;: %2</source>
        <translation>Les cartes ne peuvent pas être chargées depuis le fichier de réglages «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>the file does not exist.</source>
        <translation>le fichier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>card &quot;%1&quot; has no code in section [code].</source>
        <translation>la carte «&#xa0;%1&#xa0;» n&apos;a pas de code dans la section [code].</translation>
    </message>
    <message>
        <source>a whole number from 0 to 255</source>
        <translation>un nombre entier de 0 à 255</translation>
    </message>
    <message>
        <source>card &quot;%1&quot; has &quot;%2&quot; in section [%3], which is not %4.</source>
        <translation>la carte «&#xa0;%1&#xa0;» a «&#xa0;%2&#xa0;» dans la section [%3], ce qui n&apos;est pas %4.</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>un nombre entier</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un nombre</translation>
    </message>
    <message>
        <source>card &quot;%1&quot; has the code %2 in section [code], which card &quot;%3&quot; already has.</source>
        <translation>la carte «&#xa0;%1&#xa0;» a le code %2 dans la section [code], que la carte «&#xa0;%3&#xa0;» a déjà.</translation>
    </message>
</context>
<context>
    <name>CardProgram</name>
    <message>
        <source>replace the list</source>
        <translation>remplacer la liste</translation>
    </message>
    <message>
        <source>clear the list</source>
        <translation>vider la liste</translation>
    </message>
    <message>
        <source>remove %1</source>
        <translation>retirer %1</translation>
    </message>
    <message>
        <source>remove %1 entries</source>
        <translation>retirer %1 cartes</translation>
    </message>
    <message>
        <source>move %1 up</source>
        <translation>monter %1</translation>
    </message>
    <message>
        <source>move %1 entries up</source>
        <translation>monter %1 cartes</translation>
    </message>
    <message>
        <source>move %1 down</source>
        <translation>descendre %1</translation>
    </message>
    <message>
        <source>move %1 entries down</source>
        <translation>descendre %1 cartes</translation>
    </message>
    <message>
        <source>move %1</source>
        <translation>déplacer %1</translation>
    </message>
    <message>
        <source>move %1 entries</source>
        <translation>déplacer %1 cartes</translation>
    </message>
    <message>
        <source>add %1</source>
        <translation>ajouter %1</translation>
    </message>
    <message>
        <source>insert %1</source>
        <translation>insérer %1</translation>
    </message>
</context>
<context>
    <name>CardsCommand</name>
    <message>
        <source>ruvo-manager cards [--no-corrections] [--settings FILE]</source>
        <translation>ruvo-manager cards [--no-corrections] [--settings FICHIER]</translation>
    </message>
</context>
<context>
    <name>ComPortsButton</name>
    <message>
        <source>The serial ports present: choose the Ruvo&apos;s port</source>
        <translation>Les ports série présents&#xa0;: choisissez le port du Ruvo</translation>
    </message>
    <message>
        <source>New serial port: %1
Open this list to choose the Ruvo&apos;s port.</source>
        <translation>Nouveau port série&#xa0;: %1
Ouvrez cette liste pour choisir le port du Ruvo.</translation>
    </message>
    <message>
        <source>New serial ports: %1
Open this list to choose the Ruvo&apos;s port.</source>
        <translation>Nouveaux ports série&#xa0;: %1
Ouvrez cette liste pour choisir le port du Ruvo.</translation>
    </message>
</context>
<context>
    <name>CommandArguments</name>
    <message>
        <source>The settings file to use.</source>
        <translation>Le fichier de réglages à utiliser.</translation>
    </message>
    <message>
        <source>an argument is empty</source>
        <translation>un argument est vide</translation>
    </message>
    <message>
        <source>unknown option &quot;--%1&quot;</source>
        <translation>option inconnue «&#xa0;--%1&#xa0;»</translation>
    </message>
    <message>
        <source>the option --%1 is given twice</source>
        <translation>l&apos;option --%1 est donnée deux fois</translation>
    </message>
    <message>
        <source>the option --%1 takes no value</source>
        <translation>l&apos;option --%1 ne prend pas de valeur</translation>
    </message>
    <message>
        <source>the option --%1 needs a value (%2)</source>
        <translation>l&apos;option --%1 demande une valeur (%2)</translation>
    </message>
    <message>
        <source>the option --%1 needs a value (%2), not an empty text</source>
        <translation>l&apos;option --%1 demande une valeur (%2), pas un texte vide</translation>
    </message>
    <message>
        <source>missing argument</source>
        <translation>argument manquant</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argument inattendu «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>the options %1 cannot be used together</source>
        <translation>les options %1 ne peuvent pas être utilisées ensemble</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>the option --%1 names &quot;%2&quot;, which the command reads; nothing was written</source>
        <translation>l&apos;option --%1 désigne «&#xa0;%2&#xa0;», que la commande lit&#xa0;; rien n&apos;a été écrit</translation>
    </message>
    <message>
        <source>the options --%1 and --%2 name the same file</source>
        <translation>les options --%1 et --%2 désignent le même fichier</translation>
    </message>
    <message>
        <source>
usage: %1</source>
        <translation>
utilisation&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>ConsoleCommand</name>
    <message>
        <source>ruvo-manager [FILE.ruvop | DRAWING.svg]... [--settings FILE]</source>
        <translation>ruvo-manager [FICHIER.ruvop | DESSIN.svg]... [--settings FICHIER]</translation>
    </message>
</context>
<context>
    <name>ConsoleFiles</name>
    <message>
        <source>Select a SVG image editor</source>
        <translation>Choisir un éditeur d&apos;images SVG</translation>
    </message>
    <message>
        <source>Executable Files</source>
        <translation>Programmes</translation>
    </message>
    <message>
        <source>Select a SVG image</source>
        <translation>Choisir une image SVG</translation>
    </message>
    <message>
        <source>SVG Files</source>
        <translation>Images SVG</translation>
    </message>
    <message>
        <source>Select a texte editor</source>
        <translation>Choisir un éditeur de texte</translation>
    </message>
    <message>
        <source>Select a program</source>
        <translation>Choisir un programme</translation>
    </message>
    <message>
        <source>Ruvo program</source>
        <translation>Programme Ruvo</translation>
    </message>
    <message>
        <source>Cannot start the image editor &quot;%1&quot;: %2</source>
        <translation>Impossible de lancer l&apos;éditeur d&apos;images «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot start the text editor &quot;%1&quot;: %2</source>
        <translation>Impossible de lancer l&apos;éditeur de texte «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot open the manual &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;ouvrir le manuel «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a card program (.ruvop) nor an SVG image (.svg)</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est ni un programme de cartes (.ruvop) ni une image SVG (.svg)</translation>
    </message>
</context>
<context>
    <name>ConversionControl</name>
    <message>
        <source>reading the file</source>
        <translation>lecture du fichier</translation>
    </message>
    <message>
        <source>drawing its shapes</source>
        <translation>tracé de ses formes</translation>
    </message>
    <message>
        <source>tracing its outlines</source>
        <translation>suivi de ses contours</translation>
    </message>
    <message>
        <source>leaving out the hidden lines</source>
        <translation>retrait des traits cachés</translation>
    </message>
    <message>
        <source>joining the short pieces</source>
        <translation>jonction des petits morceaux</translation>
    </message>
    <message>
        <source>putting the lines in drawing order</source>
        <translation>mise des traits dans l&apos;ordre du tracé</translation>
    </message>
    <message>
        <source>choosing the cards</source>
        <translation>choix des cartes</translation>
    </message>
    <message>
        <source>writing the card list</source>
        <translation>écriture de la liste des cartes</translation>
    </message>
</context>
<context>
    <name>DrawingCommands</name>
    <message>
        <source>the choice &quot;%1&quot; for hidden lines is not one of keep, remove</source>
        <translation>le choix «&#xa0;%1&#xa0;» pour les traits cachés n&apos;est ni keep ni remove</translation>
    </message>
    <message>
        <source>the reader &quot;%1&quot; is not one of auto, strict, full</source>
        <translation>le lecteur «&#xa0;%1&#xa0;» n&apos;est ni auto, ni strict, ni full</translation>
    </message>
    <message>
        <source>the layer &quot;%1&quot; is not one of image, real, pen-up</source>
        <translation>le calque «&#xa0;%1&#xa0;» n&apos;est ni image, ni real, ni pen-up</translation>
    </message>
    <message>
        <source>The preview cannot be written to &quot;%1&quot;: %2.</source>
        <translation>L&apos;aperçu ne peut pas être écrit dans «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message>
        <source>ruvo-manager convert DRAWING.svg [--size CM] [--no-corrections] [--bytes | --estimate] [--reader auto|strict|full] [--hidden-lines keep|remove] [--preview FILE.png [--layers image,real,pen-up]] [--settings FILE]</source>
        <translation>ruvo-manager convert DESSIN.svg [--size CM] [--no-corrections] [--bytes | --estimate] [--reader auto|strict|full] [--hidden-lines keep|remove] [--preview FICHIER.png [--layers image,real,pen-up]] [--settings FICHIER]</translation>
    </message>
    <message>
        <source>--layers needs --preview</source>
        <translation>--layers demande --preview</translation>
    </message>
    <message>
        <source>the drawing gives no card at this size: none of its lines is long enough for the Ruvo&apos;s steps</source>
        <translation>le dessin ne donne aucune carte à cette taille&#xa0;: aucun de ses traits n&apos;est assez long pour les pas du Ruvo</translation>
    </message>
    <message>
        <source>send-drawing DRAWING.svg</source>
        <translation>send-drawing DESSIN.svg</translation>
    </message>
</context>
<context>
    <name>DrawingLimits</name>
    <message>
        <source>the drawing has more than 32,767 segments, the most that can be converted</source>
        <translation>le dessin a plus de 32 767 segments, le maximum qui puisse être converti</translation>
    </message>
    <message>
        <source>the drawing needs more than 32,767 cards, the most that can be sent</source>
        <translation>le dessin demande plus de 32 767 cartes, le maximum qui puisse être envoyé</translation>
    </message>
    <message>
        <source>the drawing&apos;s coordinates are too large for the robot&apos;s plan</source>
        <translation>les coordonnées du dessin sont trop grandes pour le plan du robot</translation>
    </message>
    <message>
        <source>the drawing has no extent: all its points lie at one place</source>
        <translation>le dessin n&apos;a pas d&apos;étendue&#xa0;: tous ses points sont au même endroit</translation>
    </message>
</context>
<context>
    <name>DrawingRequests</name>
    <message>
        <source>Converting the drawing: %1…</source>
        <translation>Conversion du dessin&#xa0;: %1…</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Cannot save the setting &quot;%1&quot; of section [%2] in &quot;%3&quot;</source>
        <translation>Impossible d&apos;enregistrer le réglage «&#xa0;%1&#xa0;» de la section [%2] dans «&#xa0;%3&#xa0;»</translation>
    </message>
    <message>
        <source>the file cannot be read (%1), so nothing is written to it</source>
        <translation>le fichier ne peut pas être lu (%1), donc rien n&apos;y est écrit</translation>
    </message>
    <message>
        <source>the file would grow beyond %1 MiB, the most a settings file may hold</source>
        <translation>le fichier dépasserait %1 Mio, le maximum pour un fichier de réglages</translation>
    </message>
    <message>
        <source>a settings file</source>
        <translation>un fichier de réglages</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; cannot be read: %2.</source>
        <translation>Le fichier de réglages «&#xa0;%1&#xa0;» ne peut pas être lu&#xa0;: %2.</translation>
    </message>
    <message>
        <source>the text holds a character that cannot be written</source>
        <translation>le texte contient un caractère qui ne peut pas être écrit</translation>
    </message>
    <message>
        <source>the section name is not valid</source>
        <translation>le nom de la section n&apos;est pas valable</translation>
    </message>
    <message>
        <source>the key name is not valid</source>
        <translation>le nom de la clé n&apos;est pas valable</translation>
    </message>
    <message>
        <source>a value cannot hold a line break</source>
        <translation>une valeur ne peut pas contenir de retour à la ligne</translation>
    </message>
    <message>
        <source>the value holds a character that cannot be written</source>
        <translation>la valeur contient un caractère qui ne peut pas être écrit</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;enregistrer «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>another program (%1, process %2 on %3) has been saving the file for more than %4 seconds; its lock &quot;%5&quot; is taken over after %6 seconds, or at once when that program ends</source>
        <translation>un autre programme (%1, processus %2 sur %3) enregistre le fichier depuis plus de %4 secondes&#xa0;; son verrou «&#xa0;%5&#xa0;» est repris au bout de %6 secondes, ou dès que ce programme se termine</translation>
    </message>
    <message>
        <source>another program has been saving the file for more than %1 seconds (its lock &quot;%2&quot;)</source>
        <translation>un autre programme enregistre le fichier depuis plus de %1 secondes (son verrou «&#xa0;%2&#xa0;»)</translation>
    </message>
</context>
<context>
    <name>Launcher</name>
    <message>
        <source>the program does not exist</source>
        <translation>le programme n&apos;existe pas</translation>
    </message>
    <message>
        <source>the file is not a program that can be started</source>
        <translation>le fichier n&apos;est pas un programme que l&apos;on peut lancer</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n&apos;existe pas</translation>
    </message>
    <message>
        <source>no program to show it could be started</source>
        <translation>aucun programme pour l&apos;afficher n&apos;a pu être lancé</translation>
    </message>
</context>
<context>
    <name>LinkCommands</name>
    <message>
        <source>send-card NAME</source>
        <translation>send-card NOM</translation>
    </message>
    <message>
        <source>send-program FILE.ruvop</source>
        <translation>send-program FICHIER.ruvop</translation>
    </message>
    <message>
        <source>The program file &quot;%1&quot; cannot be read: %2</source>
        <translation>Le fichier de programme «&#xa0;%1&#xa0;» ne peut pas être lu&#xa0;: %2</translation>
    </message>
    <message>
        <source>The program is empty: nothing was sent.</source>
        <translation>Le programme est vide&#xa0;: rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>calibrate CARD TARGET</source>
        <translation>calibrate CARTE CIBLE</translation>
    </message>
    <message>
        <source>The target &quot;%1&quot; is not a number from -32768 to 32767.</source>
        <translation>La cible «&#xa0;%1&#xa0;» n&apos;est pas un nombre de -32768 à 32767.</translation>
    </message>
</context>
<context>
    <name>PathData</name>
    <message>
        <source>%1 (at %2)</source>
        <translation>%1 (à %2)</translation>
    </message>
    <message>
        <source>it must start with a move (&quot;M&quot; or &quot;m&quot;), not &quot;%1&quot;</source>
        <translation>il doit commencer par un déplacement («&#xa0;M&#xa0;» ou «&#xa0;m&#xa0;»), pas par «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>it must start with a move (&quot;M&quot; or &quot;m&quot;)</source>
        <translation>il doit commencer par un déplacement («&#xa0;M&#xa0;» ou «&#xa0;m&#xa0;»)</translation>
    </message>
    <message>
        <source>a number is missing</source>
        <translation>il manque un nombre</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a path command</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas une commande de chemin</translation>
    </message>
    <message>
        <source>the flags of an arc must be 0 or 1</source>
        <translation>les indicateurs d&apos;un arc doivent valoir 0 ou 1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; needs %2 number</source>
        <translation>«&#xa0;%1&#xa0;» demande %2 nombre</translation>
    </message>
    <message>
        <source>&quot;%1&quot; needs %2 numbers</source>
        <translation>«&#xa0;%1&#xa0;» demande %2 nombres</translation>
    </message>
    <message>
        <source>a closing &quot;%1&quot; takes no number</source>
        <translation>une fermeture «&#xa0;%1&#xa0;» ne prend pas de nombre</translation>
    </message>
</context>
<context>
    <name>PortLock</name>
    <message>
        <source>process %1</source>
        <translation>processus %1</translation>
    </message>
    <message>
        <source>process %1, %2</source>
        <translation>processus %1, %2</translation>
    </message>
    <message>
        <source>The serial port %1 is locked by the file &quot;%2&quot;, which names no process. If no program uses the port, remove that file.</source>
        <translation>Le port série %1 est verrouillé par le fichier «&#xa0;%2&#xa0;», qui ne désigne aucun processus. Si aucun programme n&apos;utilise le port, supprimez ce fichier.</translation>
    </message>
    <message>
        <source>The serial port %1 is in use by another program (%2), which holds its lock &quot;%3&quot;.</source>
        <translation>Le port série %1 est utilisé par un autre programme (%2), qui détient son verrou «&#xa0;%3&#xa0;».</translation>
    </message>
    <message>
        <source>The serial port %1 is locked by &quot;%2&quot;, left by process %3, which has ended; this program cannot remove it (%4). Remove it as %5 or as the administrator: rm &quot;%2&quot;</source>
        <translation>Le port série %1 est verrouillé par «&#xa0;%2&#xa0;», laissé par le processus %3, qui est terminé&#xa0;; ce programme ne peut pas le supprimer (%4). Supprimez-le en tant que %5 ou en tant qu&apos;administrateur&#xa0;: rm &quot;%2&quot;</translation>
    </message>
    <message>
        <source>its owner</source>
        <translation>son propriétaire</translation>
    </message>
    <message>
        <source>its owner %1</source>
        <translation>son propriétaire %1</translation>
    </message>
</context>
<context>
    <name>PortsCommand</name>
    <message>
        <source>ruvo-manager ports [--settings FILE]</source>
        <translation>ruvo-manager ports [--settings FICHIER]</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>The drawing size &quot;%1&quot; cannot be previewed: give a whole number of centimetres from 1 to %2.</source>
        <translation>La taille de dessin «&#xa0;%1&#xa0;» ne permet pas d&apos;aperçu&#xa0;: donnez un nombre entier de centimètres de 1 à %2.</translation>
    </message>
    <message>
        <source>Draw also the lines that filled shapes cover in the picture; unticked, the Ruvo draws only what the picture shows</source>
        <translation>Tracer aussi les traits que les formes remplies recouvrent dans l&apos;image&#xa0;; décoché, le Ruvo ne trace que ce que l&apos;image montre</translation>
    </message>
    <message>
        <source>The time to send this drawing and the time the Ruvo needs to draw it</source>
        <translation>Le temps d&apos;envoi de ce dessin et le temps que le Ruvo met à le tracer</translation>
    </message>
</context>
<context>
    <name>Process</name>
    <message>
        <source>segment %1 is too short to draw at this size</source>
        <translation>le segment %1 est trop court pour être tracé à cette taille</translation>
    </message>
    <message>
        <source>segment %1 is a curve, which the strict reader draws as a straight line</source>
        <translation>le segment %1 est une courbe, que le lecteur strict trace en ligne droite</translation>
    </message>
    <message>
        <source>the size &quot;%1&quot; is not a number</source>
        <translation>la taille «&#xa0;%1&#xa0;» n&apos;est pas un nombre</translation>
    </message>
    <message>
        <source>the size &quot;%1&quot; is not a positive number</source>
        <translation>la taille «&#xa0;%1&#xa0;» n&apos;est pas un nombre positif</translation>
    </message>
    <message>
        <source>the drawing cannot be put in drawing order: its remaining segments all lie 1,000,000 cm or more from the robot (is the size too large?)</source>
        <translation>le dessin ne peut pas être mis dans l&apos;ordre du tracé&#xa0;: ses segments restants sont tous à 1 000 000 cm ou plus du robot (la taille est-elle trop grande&#xa0;?)</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>«&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>ProgramEditor</name>
    <message>
        <source>Entry %1 of the program:</source>
        <translation>Ligne %1 du programme&#xa0;:</translation>
    </message>
    <message>
        <source>The reverse card of entry %1 (&quot;%2&quot;) cannot be sent:</source>
        <translation>La carte inverse de la ligne %1 («&#xa0;%2&#xa0;») ne peut pas être envoyée&#xa0;:</translation>
    </message>
    <message>
        <source>No program file is given: choose one with &quot;Select Program&quot;.</source>
        <translation>Aucun fichier de programme n&apos;est indiqué&#xa0;: choisissez-en un avec «&#xa0;Select Program&#xa0;».</translation>
    </message>
    <message>
        <source>Cannot save the program to &quot;%1&quot;: it is the settings file, which holds the cards; choose another file.</source>
        <translation>Impossible d&apos;enregistrer le programme dans «&#xa0;%1&#xa0;»&#xa0;: c&apos;est le fichier de réglages, qui contient les cartes&#xa0;; choisissez un autre fichier.</translation>
    </message>
    <message>
        <source>Cannot save the program to &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;enregistrer le programme dans «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot open the program &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;ouvrir le programme «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>load &quot;%1&quot;</source>
        <translation>charger «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Save the program as</source>
        <translation>Enregistrer le programme sous</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; exists already. Replace it with this program?</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» existe déjà. Le remplacer par ce programme&#xa0;?</translation>
    </message>
    <message>
        <source>The program has not been saved. Save it before %1?</source>
        <translation>Le programme n&apos;a pas été enregistré. L&apos;enregistrer avant de %1&#xa0;?</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; has changes that have not been saved. Save them before %2?</source>
        <translation>Le programme «&#xa0;%1&#xa0;» a des modifications qui n&apos;ont pas été enregistrées. Les enregistrer avant de %2&#xa0;?</translation>
    </message>
</context>
<context>
    <name>ProgramFile</name>
    <message>
        <source>it holds more than 32,767 cards, the most a program can hold</source>
        <translation>il contient plus de 32 767 cartes, le maximum pour un programme</translation>
    </message>
    <message>
        <source>entry %1 %2</source>
        <translation>la ligne %1 %2</translation>
    </message>
    <message>
        <source>is empty, and an empty line ends a program file</source>
        <translation>est vide, et une ligne vide termine un fichier de programme</translation>
    </message>
    <message>
        <source>holds a character that cannot be written</source>
        <translation>contient un caractère qui ne peut pas être écrit</translation>
    </message>
    <message>
        <source>holds a double quotation mark as well as a comma, a line break or blanks at its ends, which a program file cannot give back</source>
        <translation>contient un guillemet en plus d&apos;une virgule, d&apos;un retour à la ligne ou d&apos;espaces à ses bouts, ce qu&apos;un fichier de programme ne peut pas restituer</translation>
    </message>
    <message>
        <source>a program file</source>
        <translation>un fichier de programme</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n&apos;existe pas</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
</context>
<context>
    <name>RobotCommand</name>
    <message>
        <source>the option --png OUT.png is missing</source>
        <translation>l&apos;option --png SORTIE.png manque</translation>
    </message>
    <message>
        <source>The idle time &quot;%1&quot; is not a number of seconds above 0 and at most 86400.</source>
        <translation>Le temps d&apos;attente «&#xa0;%1&#xa0;» n&apos;est pas un nombre de secondes supérieur à 0 et d&apos;au plus 86400.</translation>
    </message>
    <message>
        <source>The robot listens on a serial device; &quot;%1&quot; is the virtual robot&apos;s own port.</source>
        <translation>Le robot écoute sur un port série&#xa0;; «&#xa0;%1&#xa0;» est le port du robot virtuel lui-même.</translation>
    </message>
</context>
<context>
    <name>Ruvo_Manager</name>
    <message>
        <source>Select an external  SVG image editor</source>
        <translation>Choisir un éditeur externe d&apos;images SVG</translation>
    </message>
    <message>
        <source>Select a SVG image</source>
        <translation>Choisir une image SVG</translation>
    </message>
    <message>
        <source>Edit SVG image in the external editor</source>
        <translation>Modifier l&apos;image SVG dans l&apos;éditeur externe</translation>
    </message>
    <message>
        <source>The SVG reader that read the drawing: the strict reader takes paths of absolute M, L and C commands and draws a curve as a straight line; the full reader takes any SVG drawing and follows its curves</source>
        <translation>Le lecteur SVG qui a lu le dessin&#xa0;: le lecteur strict prend les chemins faits des commandes absolues M, L et C et trace une courbe en ligne droite&#xa0;; le lecteur complet prend tout dessin SVG et suit ses courbes</translation>
    </message>
    <message>
        <source>Size of the image reproduction</source>
        <translation>Taille du dessin reproduit par le Ruvo</translation>
    </message>
    <message>
        <source>Use corrections for image drawing</source>
        <translation>Utiliser les corrections de la calibration pour tracer le dessin</translation>
    </message>
    <message>
        <source>Open the calibration window</source>
        <translation>Ouvrir la fenêtre de calibration</translation>
    </message>
    <message>
        <source>Generate the list of card to draw the image and show a preview</source>
        <translation>Faire la liste des cartes qui tracent l&apos;image et en montrer un aperçu</translation>
    </message>
    <message>
        <source>Generate the list of card to draw the image and send it to the Ruvo</source>
        <translation>Faire la liste des cartes qui tracent l&apos;image et l&apos;envoyer au Ruvo</translation>
    </message>
    <message>
        <source>The time to send the drawing of the last &quot;Generer commandes&quot; and the time the Ruvo needs to draw it</source>
        <translation>Le temps d&apos;envoi du dessin du dernier «&#xa0;Generer commandes&#xa0;» et le temps que le Ruvo met à le tracer</translation>
    </message>
    <message>
        <source>Insert command before the selected command</source>
        <translation>Insérer la carte avant la carte choisie</translation>
    </message>
    <message>
        <source>Clear the Program Command List</source>
        <translation>Effacer toute la liste du programme</translation>
    </message>
    <message>
        <source>remove a command from the Program Command List</source>
        <translation>Retirer une carte de la liste du programme</translation>
    </message>
    <message>
        <source>Move a command up in the Program Command List</source>
        <translation>Monter une carte dans la liste du programme</translation>
    </message>
    <message>
        <source>Move a command down in the Program Command List</source>
        <translation>Descendre une carte dans la liste du programme</translation>
    </message>
    <message>
        <source>Select a RUVOP program</source>
        <translation>Choisir un programme RUVOP</translation>
    </message>
    <message>
        <source>Edit RUVOP program in the external editor</source>
        <translation>Modifier le programme RUVOP dans l&apos;éditeur externe</translation>
    </message>
    <message>
        <source>Save the RUVOP program</source>
        <translation>Enregistrer le programme RUVOP</translation>
    </message>
    <message>
        <source>Load the RUVOP program</source>
        <translation>Charger le programme RUVOP</translation>
    </message>
    <message>
        <source>Select an external text file editor</source>
        <translation>Choisir un éditeur de texte externe</translation>
    </message>
    <message>
        <source>Send the selected command to the Ruvo and goes to the next command</source>
        <translation>Envoyer la carte choisie au Ruvo et passer à la suivante</translation>
    </message>
    <message>
        <source>Send the opposite of the selected command to the Ruvo and goes to the previous one</source>
        <translation>Envoyer au Ruvo l&apos;inverse de la carte choisie et revenir à la précédente</translation>
    </message>
    <message>
        <source>Send the Program Command List to the Ruvo</source>
        <translation>Envoyer la liste du programme au Ruvo</translation>
    </message>
    <message>
        <source>Serial Communication settings</source>
        <translation>Réglages de la liaison série</translation>
    </message>
    <message>
        <source>Send the card SONNE to this port: the Ruvo on it rings</source>
        <translation>Envoyer la carte SONNE sur ce port&#xa0;: le Ruvo qui y est branché sonne</translation>
    </message>
    <message>
        <source>Open the Ruvo manual</source>
        <translation>Ouvrir le manuel du Ruvo</translation>
    </message>
    <message>
        <source>The time &quot;Envoy. vers Ruvo&quot; takes to send the program, and the time the Ruvo needs to carry it out</source>
        <translation>Le temps que «&#xa0;Envoy. vers Ruvo&#xa0;» met à envoyer le programme, et le temps que le Ruvo met à l&apos;exécuter</translation>
    </message>
    <message>
        <source>Cards are being sent to the Ruvo: close the console once the transmission has ended.</source>
        <translation>Des cartes sont en cours d&apos;envoi au Ruvo&#xa0;: fermez la console une fois l&apos;envoi terminé.</translation>
    </message>
    <message>
        <source>The program was saved to &quot;%1&quot;.</source>
        <translation>Le programme a été enregistré dans «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Choose one of the SVG images chosen last</source>
        <translation>Choisir l&apos;une des dernières images SVG choisies</translation>
    </message>
    <message>
        <source>Shift or Ctrl with a click selects several commands; drag them to move them, Delete removes them</source>
        <translation>Maj ou Ctrl avec un clic sélectionne plusieurs cartes&#xa0;; faites-les glisser pour les déplacer, Suppr les retire</translation>
    </message>
    <message>
        <source>Save the RUVOP program in a file you choose, which becomes the program path (Ctrl+Shift+S; Ctrl+S saves to the program path)</source>
        <translation>Enregistrer le programme RUVOP dans un fichier à choisir, qui devient le chemin du programme (Ctrl+Maj+S&#xa0;; Ctrl+S enregistre sous le chemin du programme)</translation>
    </message>
    <message>
        <source>Load one of the programs loaded or saved last</source>
        <translation>Charger l&apos;un des derniers programmes chargés ou enregistrés</translation>
    </message>
    <message>
        <source>Undo the last change of the Program Command List (Ctrl+Z)</source>
        <translation>Annuler la dernière modification de la liste du programme (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Redo the change of the Program Command List undone last (Ctrl+Shift+Z or Ctrl+Y)</source>
        <translation>Rétablir la dernière modification annulée de la liste du programme (Ctrl+Maj+Z ou Ctrl+Y)</translation>
    </message>
    <message>
        <source>clearing the list</source>
        <translation>vider la liste</translation>
    </message>
    <message>
        <source>loading another program</source>
        <translation>charger un autre programme</translation>
    </message>
    <message>
        <source>Cannot choose the SVG image &quot;%1&quot;: it does not exist.</source>
        <translation>Impossible de choisir l&apos;image SVG «&#xa0;%1&#xa0;»&#xa0;: elle n&apos;existe pas.</translation>
    </message>
    <message>
        <source>another program, since the console holds one at a time</source>
        <translation>un autre programme, car la console n&apos;en tient qu&apos;un à la fois</translation>
    </message>
    <message>
        <source>%1 other programs, since the console holds one at a time</source>
        <translation>%1 autres programmes, car la console n&apos;en tient qu&apos;un à la fois</translation>
    </message>
    <message>
        <source>another SVG image, since the console draws one at a time</source>
        <translation>une autre image SVG, car la console n&apos;en dessine qu&apos;une à la fois</translation>
    </message>
    <message>
        <source>%1 other SVG images, since the console draws one at a time</source>
        <translation>%1 autres images SVG, car la console n&apos;en dessine qu&apos;une à la fois</translation>
    </message>
    <message>
        <source>Not opened: %1.</source>
        <translation>Pas ouvert&#xa0;: %1.</translation>
    </message>
    <message>
        <source>closing the console</source>
        <translation>fermer la console</translation>
    </message>
    <message>
        <source>Undo the last change of the Program Command List (Ctrl+Z): %1</source>
        <translation>Annuler la dernière modification de la liste du programme (Ctrl+Z)&#xa0;: %1</translation>
    </message>
    <message>
        <source>Redo the change of the Program Command List undone last (Ctrl+Shift+Z or Ctrl+Y): %1</source>
        <translation>Rétablir la dernière modification annulée de la liste du programme (Ctrl+Maj+Z ou Ctrl+Y)&#xa0;: %1</translation>
    </message>
    <message>
        <source>Stop converting the drawing (Esc)</source>
        <translation>Arrêter la conversion du dessin (Échap)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cards are being sent to the Ruvo: the drawing was not sent. Send it again once they have gone.</source>
        <translation>Des cartes sont en cours d&apos;envoi au Ruvo&#xa0;: le dessin n&apos;a pas été envoyé. Envoyez-le de nouveau une fois l&apos;envoi terminé.</translation>
    </message>
</context>
<context>
    <name>SaxReader</name>
    <message>
        <source>%1 MiB</source>
        <translation>%1 Mio</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%L1 octets</translation>
    </message>
    <message>
        <source>the drawing reader refused the document</source>
        <translation>le lecteur de dessins a refusé le document</translation>
    </message>
    <message>
        <source>not enough memory to read it</source>
        <translation>pas assez de mémoire pour le lire</translation>
    </message>
    <message>
        <source>the attribute %1 of the element &lt;%2&gt; at line %3 is longer than %4, the most one attribute may hold</source>
        <translation>l&apos;attribut %1 de l&apos;élément &lt;%2&gt; à la ligne %3 dépasse %4, le maximum pour un attribut</translation>
    </message>
    <message>
        <source>its elements are nested more than %1 deep (line %2)</source>
        <translation>ses éléments sont imbriqués sur plus de %1 niveaux (ligne %2)</translation>
    </message>
    <message>
        <source>the text of the element &lt;%1&gt; at line %2 is longer than %3, the most the text of one element may hold</source>
        <translation>le texte de l&apos;élément &lt;%1&gt; à la ligne %2 dépasse %3, le maximum pour le texte d&apos;un élément</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>ligne %1, colonne %2</translation>
    </message>
    <message>
        <source>refers to an external entity at %1; external entities are not read</source>
        <translation>renvoie à une entité externe (%1)&#xa0;; les entités externes ne sont pas lues</translation>
    </message>
    <message>
        <source>its entities expand too much (at %1)</source>
        <translation>ses entités se développent trop (%1)</translation>
    </message>
    <message>
        <source>not well-formed XML at %1 (%2)</source>
        <translation>XML mal formé (%1)&#xa0;: %2</translation>
    </message>
    <message>
        <source>cannot be read (it is a folder)</source>
        <translation>ne peut pas être lu (c&apos;est un dossier)</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>ne peut pas être lu (%1)</translation>
    </message>
    <message>
        <source>the file is larger than %1, the most a drawing file may hold</source>
        <translation>le fichier dépasse %1, le maximum pour un fichier de dessin</translation>
    </message>
    <message>
        <source>it holds a tag, a comment or a declaration longer than %1 (from line %2)</source>
        <translation>il contient une balise, un commentaire ou une déclaration de plus de %1 (à partir de la ligne %2)</translation>
    </message>
</context>
<context>
    <name>ScrollConfiguration</name>
    <message>
        <source>give a whole number of milliseconds %1.</source>
        <translation>donnez un nombre entier de millisecondes %1.</translation>
    </message>
    <message>
        <source>The scanning time is empty: </source>
        <translation>Le temps de défilement est vide&#xa0;: </translation>
    </message>
    <message>
        <source>The scanning time &quot;%1&quot; cannot be used: </source>
        <translation>Le temps de défilement «&#xa0;%1&#xa0;» ne convient pas&#xa0;: </translation>
    </message>
    <message>
        <source>from 0 (the scanning stops) to 32767</source>
        <translation>de 0 (le défilement s&apos;arrête) à 32767</translation>
    </message>
    <message>
        <source>The confirmation time is empty: </source>
        <translation>Le temps de confirmation est vide&#xa0;: </translation>
    </message>
    <message>
        <source>The confirmation time &quot;%1&quot; cannot be used: </source>
        <translation>Le temps de confirmation «&#xa0;%1&#xa0;» ne convient pas&#xa0;: </translation>
    </message>
    <message>
        <source>up to 32767 (0 or less: the question waits for the second press)</source>
        <translation>jusqu&apos;à 32767 (0 ou moins&#xa0;: la question attend le second appui)</translation>
    </message>
    <message>
        <source>The debounce time is empty: </source>
        <translation>Le temps d&apos;anti-rebond est vide&#xa0;: </translation>
    </message>
    <message>
        <source>The debounce time &quot;%1&quot; cannot be used: </source>
        <translation>Le temps d&apos;anti-rebond «&#xa0;%1&#xa0;» ne convient pas&#xa0;: </translation>
    </message>
    <message>
        <source>from 0 (every press counts) to 32767</source>
        <translation>de 0 (chaque appui compte) à 32767</translation>
    </message>
    <message>
        <source>The grace time is empty: </source>
        <translation>Le temps de grâce est vide&#xa0;: </translation>
    </message>
    <message>
        <source>The grace time &quot;%1&quot; cannot be used: </source>
        <translation>Le temps de grâce «&#xa0;%1&#xa0;» ne convient pas&#xa0;: </translation>
    </message>
    <message>
        <source>from 0 (none) to 32767</source>
        <translation>de 0 (aucun) à 32767</translation>
    </message>
    <message>
        <source>The grace time (%1 ms) must be shorter than the scanning time (%2 ms).</source>
        <translation>Le temps de grâce (%1 ms) doit être plus court que le temps de défilement (%2 ms).</translation>
    </message>
    <message>
        <source>The first-element delay is empty: </source>
        <translation>Le délai du premier élément est vide&#xa0;: </translation>
    </message>
    <message>
        <source>The first-element delay &quot;%1&quot; cannot be used: </source>
        <translation>Le délai du premier élément «&#xa0;%1&#xa0;» ne convient pas&#xa0;: </translation>
    </message>
    <message>
        <source>give a number from 1 to 10.</source>
        <translation>donnez un nombre de 1 à 10.</translation>
    </message>
</context>
<context>
    <name>Scrolling_Mod</name>
    <message>
        <source>Close the notice</source>
        <translation>Fermer le message</translation>
    </message>
    <message>
        <source>Show the scanning full screen for the pupil: the picture fills the screen and the caption is large. Escape, or going to another window of the console, leaves it.</source>
        <translation>Afficher le défilement en plein écran pour l&apos;élève&#xa0;: l&apos;image remplit l&apos;écran et la légende est grande. Échap, ou le passage à une autre fenêtre de la console, en sort.</translation>
    </message>
    <message>
        <source>No sound device was found: the scanning mode goes on without sound.</source>
        <translation>Aucun périphérique audio n&apos;a été trouvé&#xa0;: le mode défilement continue sans son.</translation>
    </message>
</context>
<context>
    <name>Scrolling_Mod_Configuration</name>
    <message>
        <source>How long each card or category stays on screen, in milliseconds. 0 stops the scanning.</source>
        <translation>Le temps pendant lequel chaque carte ou catégorie reste à l&apos;écran, en millisecondes. 0 arrête le défilement.</translation>
    </message>
    <message>
        <source>The sound of a press: none, a beep, or a beep and then the spoken name of what was selected.</source>
        <translation>Le son d&apos;un appui&#xa0;: aucun, un bip, ou un bip puis le nom prononcé de ce qui a été choisi.</translation>
    </message>
    <message>
        <source>Scan the categories first, then the cards of the category chosen.</source>
        <translation>Faire défiler d&apos;abord les catégories, puis les cartes de la catégorie choisie.</translation>
    </message>
    <message>
        <source>After a card is sent without confirmation, go back to the categories.</source>
        <translation>Après une carte envoyée sans confirmation, revenir aux catégories.</translation>
    </message>
    <message>
        <source>How long a confirmation waits for the second press, in milliseconds. 0 or less: it waits until the second press.</source>
        <translation>Le temps pendant lequel une confirmation attend le second appui, en millisecondes. 0 ou moins&#xa0;: elle attend jusqu&apos;au second appui.</translation>
    </message>
    <message>
        <source>Non: a press sends the card at once. Accepter: a second press within the confirmation time sends it. Annuler: the card is sent when the time is up, unless a second press cancels it.</source>
        <translation>Non&#xa0;: un appui envoie la carte tout de suite. Accepter&#xa0;: un second appui pendant le temps de confirmation l&apos;envoie. Annuler&#xa0;: la carte est envoyée à la fin du temps, sauf si un second appui l&apos;annule.</translation>
    </message>
    <message>
        <source>While a confirmation waits, show under the question how much time is left.</source>
        <translation>Pendant qu&apos;une confirmation attend, afficher sous la question le temps qui reste.</translation>
    </message>
    <message>
        <source>A press counts only once the switch has been released: a switch held down gives one press, however long. Presses closer together than this, in milliseconds, counted from the last press whether it counted or not, give one press: a switch that bounces or a hand that shakes gives one press. 0 takes every press after a release.</source>
        <translation>Un appui ne compte qu&apos;une fois le contacteur relâché&#xa0;: un contacteur maintenu enfoncé ne donne qu&apos;un appui, aussi longtemps qu&apos;il le reste. Les appuis plus rapprochés que cette durée, en millisecondes, comptée depuis le dernier appui, qu&apos;il ait compté ou non, ne donnent qu&apos;un appui&#xa0;: un contacteur qui rebondit ou une main qui tremble ne donne qu&apos;un appui. 0 prend chaque appui après un relâchement.</translation>
    </message>
    <message>
        <source>Escape pressed in the scanning window stops the cards being sent, as it does in the other windows. Leave it off when the pupil uses a keyboard, so that no key stops the robot by accident.</source>
        <translation>Échap appuyé dans la fenêtre de défilement arrête l&apos;envoi des cartes, comme dans les autres fenêtres. Laissez-le décoché quand l&apos;élève utilise un clavier, pour qu&apos;aucune touche n&apos;arrête le robot par mégarde.</translation>
    </message>
    <message>
        <source>For this long after each step, in milliseconds, a press still selects what was on screen before the step, for a pupil who presses a little late. 0: a press selects what is on screen.</source>
        <translation>Pendant cette durée après chaque pas, en millisecondes, un appui choisit encore ce qui était à l&apos;écran avant le pas, pour un élève qui appuie un peu tard. 0&#xa0;: un appui choisit ce qui est à l&apos;écran.</translation>
    </message>
    <message>
        <source>The first card shown after a category is entered stays on screen this many times the scanning time (1: as long as the others), to give the pupil time to start.</source>
        <translation>La première carte montrée à l&apos;entrée dans une catégorie reste à l&apos;écran ce nombre de fois le temps de défilement (1&#xa0;: aussi longtemps que les autres), pour laisser à l&apos;élève le temps de commencer.</translation>
    </message>
    <message>
        <source>The key your switch interface sends, if it is not Space or Enter. Space, Enter and every mouse button always act as the switch.</source>
        <translation>La touche qu&apos;envoie votre interface de contacteur, si ce n&apos;est ni Espace ni Entrée. Espace, Entrée et tous les boutons de la souris servent toujours de contacteur.</translation>
    </message>
    <message>
        <source>Click, then press the switch: the key it sends becomes the switch key. Escape gives up.</source>
        <translation>Cliquez, puis appuyez sur le contacteur&#xa0;: la touche qu&apos;il envoie devient la touche du contacteur. Échap abandonne.</translation>
    </message>
    <message>
        <source>No switch key any more: Space, Enter and the mouse buttons remain the switch.</source>
        <translation>Plus de touche de contacteur&#xa0;: Espace, Entrée et les boutons de la souris restent le contacteur.</translation>
    </message>
    <message>
        <source>Open the scanning window full screen: the picture fills the screen and the caption is large. Escape, or going to another window of the console, leaves it.</source>
        <translation>Ouvrir la fenêtre de défilement en plein écran&#xa0;: l&apos;image remplit l&apos;écran et la légende est grande. Échap, ou le passage à une autre fenêtre de la console, en sort.</translation>
    </message>
    <message>
        <source> It is not stored.</source>
        <translation> Il n&apos;est pas enregistré.</translation>
    </message>
</context>
<context>
    <name>SentNotices</name>
    <message>
        <source>The program was sent: the Ruvo has learned it and runs it when its EXECUTE key is pressed.</source>
        <translation>Le programme a été envoyé&#xa0;: le Ruvo l&apos;a appris et l&apos;exécute quand on appuie sur sa touche EXECUTE.</translation>
    </message>
    <message>
        <source>The program was sent: the Ruvo waits for a procedure card, whose procedure becomes the program it learned.</source>
        <translation>Le programme a été envoyé&#xa0;: le Ruvo attend une carte procédure, dont la procédure devient le programme qu&apos;il a appris.</translation>
    </message>
    <message>
        <source>The program was sent: the Ruvo waits for a procedure card, whose procedure it deletes.</source>
        <translation>Le programme a été envoyé&#xa0;: le Ruvo attend une carte procédure, dont il supprime la procédure.</translation>
    </message>
    <message>
        <source>The program was sent: the Ruvo has received its card.</source>
        <translation>Le programme a été envoyé&#xa0;: le Ruvo a reçu sa carte.</translation>
    </message>
    <message>
        <source>The program was sent: the Ruvo has received its %1 cards.</source>
        <translation>Le programme a été envoyé&#xa0;: le Ruvo a reçu ses %1 cartes.</translation>
    </message>
    <message>
        <source>The drawing was sent: the Ruvo has learned it and draws it when its EXECUTE key is pressed.</source>
        <translation>Le dessin a été envoyé&#xa0;: le Ruvo l&apos;a appris et le dessine quand on appuie sur sa touche EXECUTE.</translation>
    </message>
</context>
<context>
    <name>SerialLine</name>
    <message>
        <source>the line settings must be written &quot;baud,parity,data bits,stop bits&quot;, such as &quot;1200,N,8,2&quot;</source>
        <translation>les réglages de la ligne s&apos;écrivent «&#xa0;vitesse,parité,bits de données,bits d&apos;arrêt&#xa0;», par exemple «&#xa0;1200,N,8,2&#xa0;»</translation>
    </message>
    <message>
        <source>The line settings &quot;%1&quot; are not valid: %2.</source>
        <translation>Les réglages de la ligne «&#xa0;%1&#xa0;» ne sont pas valables&#xa0;: %2.</translation>
    </message>
    <message>
        <source>the baud rate &quot;%1&quot; is not a positive whole number</source>
        <translation>la vitesse «&#xa0;%1&#xa0;» n&apos;est pas un nombre entier positif</translation>
    </message>
    <message>
        <source>the parity &quot;%1&quot; is none of N, E and O</source>
        <translation>la parité «&#xa0;%1&#xa0;» n&apos;est ni N, ni E, ni O</translation>
    </message>
    <message>
        <source>the data bits &quot;%1&quot; are not 5, 6, 7 or 8</source>
        <translation>les bits de données «&#xa0;%1&#xa0;» ne valent pas 5, 6, 7 ou 8</translation>
    </message>
    <message>
        <source>the stop bits &quot;%1&quot; are not 1, 1.5 or 2</source>
        <translation>les bits d&apos;arrêt «&#xa0;%1&#xa0;» ne valent pas 1, 1.5 ou 2</translation>
    </message>
    <message>
        <source>No serial port is given.</source>
        <translation>Aucun port série n&apos;est indiqué.</translation>
    </message>
    <message>
        <source>The port number &quot;%1&quot; is not a whole number from 1 to %2.</source>
        <translation>Le numéro de port «&#xa0;%1&#xa0;» n&apos;est pas un nombre entier de 1 à %2.</translation>
    </message>
</context>
<context>
    <name>SerialListener</name>
    <message>
        <source>The serial port %1 cannot be opened for reading with &quot;%2&quot;: %3.</source>
        <translation>Le port série %1 ne peut pas être ouvert en lecture avec «&#xa0;%2&#xa0;»&#xa0;: %3.</translation>
    </message>
</context>
<context>
    <name>SerialPortLine</name>
    <message>
        <source>The serial port %1 cannot be written to: it has taken no byte for %2 seconds.</source>
        <translation>Impossible d&apos;écrire sur le port série %1&#xa0;: il n&apos;a accepté aucun octet depuis %2 secondes.</translation>
    </message>
    <message>
        <source>it is not a serial device</source>
        <translation>ce n&apos;est pas un port série</translation>
    </message>
    <message>
        <source>The serial port %1 %2: %3.</source>
        <translation>Le port série %1 %2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>The serial port %1 cannot be set to &quot;%2&quot;: the stop bits &quot;1.5&quot; (the last field of the line settings) are not available on this system, whose serial ports have 1 or 2 stop bits.</source>
        <translation>Le port série %1 ne peut pas être réglé sur «&#xa0;%2&#xa0;»&#xa0;: les bits d&apos;arrêt «&#xa0;1.5&#xa0;» (le dernier champ des réglages de la ligne) n&apos;existent pas sur ce système, dont les ports série ont 1 ou 2 bits d&apos;arrêt.</translation>
    </message>
    <message>
        <source>cannot be set to &quot;%1&quot;</source>
        <translation>ne peut pas être réglé sur «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>cannot be written to</source>
        <translation>n&apos;accepte pas l&apos;écriture</translation>
    </message>
    <message>
        <source>The serial port %1 cannot be written to: %2.</source>
        <translation>Impossible d&apos;écrire sur le port série %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The serial port %1 is in use by another program.</source>
        <translation>Le port série %1 est utilisé par un autre programme.</translation>
    </message>
    <message>
        <source>The serial port %1 is in use by another program (%2).</source>
        <translation>Le port série %1 est utilisé par un autre programme (%2).</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>ne peut pas être ouvert</translation>
    </message>
</context>
<context>
    <name>SerialPorts</name>
    <message>
        <source>The virtual robot: the cards go to the window &quot;Ruvo virtuel&quot;.</source>
        <translation>Le robot virtuel&#xa0;: les cartes vont à la fenêtre «&#xa0;Ruvo virtuel&#xa0;».</translation>
    </message>
    <message>
        <source>serial port number %1, %2</source>
        <translation>le port série numéro %1, %2</translation>
    </message>
    <message>
        <source>the device %1</source>
        <translation>le périphérique %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2: %3.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2, which the system does not list among its serial ports; the console sends to it all the same.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2, que le système ne compte pas parmi ses ports série&#xa0;; la console y envoie quand même.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2, which is a folder, not a device.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2, qui est un dossier, pas un périphérique.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2, which is a file, not a device.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2, qui est un fichier, pas un périphérique.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2, which you may not open: %3.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2, que vous n&apos;avez pas le droit d&apos;ouvrir&#xa0;: %3.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2, which you may not open: %3. The members of the group &quot;%4&quot; may: ask to be one, then log in again.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2, que vous n&apos;avez pas le droit d&apos;ouvrir&#xa0;: %3. Les membres du groupe «&#xa0;%4&#xa0;» en ont le droit&#xa0;: demandez à en faire partie, puis reconnectez-vous.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2, which another program is using.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2, qu&apos;un autre programme utilise.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2, which cannot be opened: %3.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2, qui ne peut pas être ouvert&#xa0;: %3.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is read as %2, which is not present.</source>
        <translation>«&#xa0;%1&#xa0;» est compris comme %2, qui n&apos;est pas présent.</translation>
    </message>
    <message>
        <source>Ports present:</source>
        <translation>Ports présents&#xa0;:</translation>
    </message>
</context>
<context>
    <name>SettingsLocation</name>
    <message>
        <source>a settings file</source>
        <translation>un fichier de réglages</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read: %2</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être lu&#xa0;: %2</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>il n&apos;existe pas</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be made</source>
        <translation>le dossier «&#xa0;%1&#xa0;» ne peut pas être créé</translation>
    </message>
    <message>
        <source>neither &quot;%1&quot; nor &quot;%2&quot; exists</source>
        <translation>ni «&#xa0;%1&#xa0;» ni «&#xa0;%2&#xa0;» n&apos;existent</translation>
    </message>
    <message>
        <source>the platform gives no configuration folder</source>
        <translation>le système ne donne pas de dossier de configuration</translation>
    </message>
    <message>
        <source>Settings file: &quot;%1&quot; (given with --settings).</source>
        <translation>Fichier de réglages&#xa0;: «&#xa0;%1&#xa0;» (donné par --settings).</translation>
    </message>
    <message>
        <source>Settings file: your own copy &quot;%1&quot;, made now from &quot;%2&quot;.</source>
        <translation>Fichier de réglages&#xa0;: votre copie «&#xa0;%1&#xa0;», faite à l&apos;instant à partir de «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Settings file: your own copy &quot;%1&quot;.</source>
        <translation>Fichier de réglages&#xa0;: votre copie «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Settings file: &quot;%1&quot;, which cannot be written; your own copy could not be made (%2), so changes are not saved.</source>
        <translation>Fichier de réglages&#xa0;: «&#xa0;%1&#xa0;», où l&apos;on ne peut pas écrire&#xa0;; votre propre copie n&apos;a pas pu être faite (%2), les changements ne sont donc pas enregistrés.</translation>
    </message>
    <message>
        <source>No settings file found: %1; the console uses &quot;%2&quot;.</source>
        <translation>Aucun fichier de réglages trouvé&#xa0;: %1&#xa0;; la console utilise «&#xa0;%2&#xa0;».</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source> The console uses its defaults and saves nothing until it can be read.</source>
        <translation> La console utilise ses valeurs par défaut et n&apos;enregistre rien tant qu&apos;il ne peut pas être lu.</translation>
    </message>
</context>
<context>
    <name>SvgAttributes</name>
    <message>
        <source>&quot;%1&quot; lacks its numbers in brackets</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;a pas ses nombres entre parenthèses</translation>
    </message>
    <message>
        <source>the numbers of &quot;%1&quot; cannot be read</source>
        <translation>les nombres de «&#xa0;%1&#xa0;» ne peuvent pas être lus</translation>
    </message>
    <message>
        <source>&quot;%1&quot; lacks its closing bracket</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;a pas sa parenthèse fermante</translation>
    </message>
    <message>
        <source>the transform &quot;%1&quot; cannot be read</source>
        <translation>la transformation «&#xa0;%1&#xa0;» ne peut pas être lue</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a transform</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas une transformation</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not take %2 number</source>
        <translation>«&#xa0;%1&#xa0;» ne prend pas %2 nombre</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not take %2 numbers</source>
        <translation>«&#xa0;%1&#xa0;» ne prend pas %2 nombres</translation>
    </message>
</context>
<context>
    <name>SvgDocument</name>
    <message>
        <source>its %1 &quot;%2&quot; is not a length</source>
        <translation>son attribut %1 «&#xa0;%2&#xa0;» n&apos;est pas une longueur</translation>
    </message>
    <message>
        <source>its %1 is negative</source>
        <translation>son attribut %1 est négatif</translation>
    </message>
    <message>
        <source>its viewBox &quot;%1&quot; is not four numbers giving a place, a width and a height</source>
        <translation>son viewBox «&#xa0;%1&#xa0;» n&apos;est pas fait de quatre nombres donnant une position, une largeur et une hauteur</translation>
    </message>
    <message>
        <source>its preserveAspectRatio &quot;%1&quot; is not a known alignment</source>
        <translation>son preserveAspectRatio «&#xa0;%1&#xa0;» n&apos;est pas un alignement connu</translation>
    </message>
    <message>
        <source>its data %1</source>
        <translation>ses données&#xa0;: %1</translation>
    </message>
    <message>
        <source>its points &quot;%1&quot; are not numbers</source>
        <translation>ses points «&#xa0;%1&#xa0;» ne sont pas des nombres</translation>
    </message>
    <message>
        <source>its points have an odd number of coordinates</source>
        <translation>ses points ont un nombre impair de coordonnées</translation>
    </message>
    <message>
        <source>the &lt;%1&gt; at line %2</source>
        <translation>l&apos;élément &lt;%1&gt; de la ligne %2</translation>
    </message>
    <message>
        <source>%1 is moved by its style</source>
        <translation>%1 est déplacé par son style</translation>
    </message>
    <message>
        <source>%1 is not an SVG path</source>
        <translation>%1 n&apos;est pas un chemin SVG</translation>
    </message>
    <message>
        <source>%1 is not shown</source>
        <translation>%1 n&apos;est pas affiché</translation>
    </message>
    <message>
        <source>%1 is moved by a transform</source>
        <translation>%1 est déplacé par une transformation</translation>
    </message>
    <message>
        <source>%1 is one choice of a switch</source>
        <translation>%1 est l&apos;un des choix d&apos;un élément switch</translation>
    </message>
    <message>
        <source>%1 is a shape the strict reader does not read</source>
        <translation>%1 est une forme que le lecteur strict ne lit pas</translation>
    </message>
    <message>
        <source>the drawing&apos;s viewBox has no size: it shows nothing</source>
        <translation>le viewBox du dessin n&apos;a pas de taille&#xa0;: il ne montre rien</translation>
    </message>
    <message>
        <source>the drawing is stretched by its viewBox</source>
        <translation>le dessin est étiré par son viewBox</translation>
    </message>
    <message>
        <source>%1 has markers or dashes, which the robot does not draw</source>
        <translation>%1 a des marqueurs ou des pointillés, que le robot ne trace pas</translation>
    </message>
    <message>
        <source>it is not an SVG drawing (its first element is &lt;%1&gt;)</source>
        <translation>ce n&apos;est pas un dessin SVG (son premier élément est &lt;%1&gt;)</translation>
    </message>
    <message>
        <source>its elements are nested more than %1 deep (line %2)</source>
        <translation>ses éléments sont imbriqués sur plus de %1 niveaux (ligne %2)</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 ne peut pas être lu&#xa0;: %2</translation>
    </message>
    <message>
        <source>it has more than %1 elements to draw (line %2)</source>
        <translation>il a plus de %L1 éléments à tracer (ligne %L2)</translation>
    </message>
    <message>
        <source>%1 closes a shape with a line</source>
        <translation>%1 ferme une forme par un trait</translation>
    </message>
    <message>
        <source>%1 has the command &quot;%2&quot;</source>
        <translation>%1 a la commande «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>%1 has data that is not SVG</source>
        <translation>%1 a des données qui ne sont pas du SVG</translation>
    </message>
    <message>
        <source>a style sheet may hide or move shapes</source>
        <translation>une feuille de style peut cacher ou déplacer des formes</translation>
    </message>
    <message>
        <source>the strict reader did not read it</source>
        <translation>le lecteur strict ne l&apos;a pas lu</translation>
    </message>
    <message>
        <source>the strict reader cannot read it: %1</source>
        <translation>le lecteur strict ne peut pas le lire&#xa0;: %1</translation>
    </message>
    <message>
        <source>the strict reader finds nothing to draw</source>
        <translation>le lecteur strict ne trouve rien à tracer</translation>
    </message>
    <message>
        <source>the strict reader reads other segments than the file holds</source>
        <translation>le lecteur strict lit d&apos;autres segments que ceux du fichier</translation>
    </message>
    <message>
        <source>the strict reader misreads segment %1</source>
        <translation>le lecteur strict lit mal le segment %1</translation>
    </message>
    <message>
        <source>the &lt;use&gt; at line %1 refers to &quot;%2&quot; in another file, which is not read</source>
        <translation>l&apos;élément &lt;use&gt; de la ligne %1 renvoie à «&#xa0;%2&#xa0;» dans un autre fichier, qui n&apos;est pas lu</translation>
    </message>
    <message>
        <source>the &lt;%1&gt; at line %2 draws itself again and again</source>
        <translation>l&apos;élément &lt;%1&gt; de la ligne %2 se dessine lui-même sans fin</translation>
    </message>
    <message>
        <source>its copies (use elements) are nested more than %1 deep (line %2)</source>
        <translation>ses copies (éléments use) sont imbriquées sur plus de %1 niveaux (ligne %2)</translation>
    </message>
    <message>
        <source>its copies (use elements) would draw more than %1 shapes</source>
        <translation>ses copies (éléments use) traceraient plus de %L1 formes</translation>
    </message>
    <message>
        <source>it is not an SVG drawing</source>
        <translation>ce n&apos;est pas un dessin SVG</translation>
    </message>
    <message>
        <source>its style sheets are longer than 1 MiB together, the most the style sheets of one drawing may hold</source>
        <translation>ses feuilles de style dépassent 1 Mio à elles toutes, le maximum pour les feuilles de style d&apos;un dessin</translation>
    </message>
</context>
<context>
    <name>SvgFile</name>
    <message>
        <source>%1 has no &quot;d&quot; attribute</source>
        <translation>%1 n&apos;a pas d&apos;attribut «&#xa0;d&#xa0;»</translation>
    </message>
    <message>
        <source>%1: its data uses the entity &quot;%2&quot;, which the drawing does not declare (declarations in an external DTD are not read)</source>
        <translation>%1&#xa0;: ses données utilisent l&apos;entité «&#xa0;%2&#xa0;», que le dessin ne déclare pas (les déclarations d&apos;une DTD externe ne sont pas lues)</translation>
    </message>
    <message>
        <source>%1: %2 is not a valid coordinate pair</source>
        <translation>%1&#xa0;: %2 n&apos;est pas une paire de coordonnées valable</translation>
    </message>
    <message>
        <source>%1: %2 is not a valid curve (three coordinate pairs)</source>
        <translation>%1&#xa0;: %2 n&apos;est pas une courbe valable (trois paires de coordonnées)</translation>
    </message>
    <message>
        <source>path %1 (line %2)</source>
        <translation>le chemin %1 (ligne %2)</translation>
    </message>
    <message>
        <source>path %1</source>
        <translation>le chemin %1</translation>
    </message>
</context>
<context>
    <name>SvgOutlines</name>
    <message>
        <source>there is nothing to draw: the file shows no line or shape</source>
        <translation>il n&apos;y a rien à tracer&#xa0;: le fichier ne montre ni trait ni forme</translation>
    </message>
    <message>
        <source>%1 text</source>
        <translation>%1 texte</translation>
    </message>
    <message>
        <source>%1 texts</source>
        <translation>%1 textes</translation>
    </message>
    <message>
        <source>%1 picture</source>
        <translation>%1 image</translation>
    </message>
    <message>
        <source>%1 pictures</source>
        <translation>%1 images</translation>
    </message>
    <message>
        <source>%1 use of nothing</source>
        <translation>%1 copie sans original</translation>
    </message>
    <message>
        <source>%1 uses of nothing</source>
        <translation>%1 copies sans original</translation>
    </message>
    <message>
        <source>%1 invisible shape</source>
        <translation>%1 forme invisible</translation>
    </message>
    <message>
        <source>%1 invisible shapes</source>
        <translation>%1 formes invisibles</translation>
    </message>
    <message>
        <source> (lines %1)</source>
        <translation> (lignes %1)</translation>
    </message>
    <message>
        <source> (line %1)</source>
        <translation> (ligne %1)</translation>
    </message>
    <message>
        <source>, only %1, which the robot does not draw</source>
        <translation>, seulement %1, que le robot ne trace pas</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>its drawing cannot be read</source>
        <translation>son dessin ne peut pas être lu</translation>
    </message>
</context>
<context>
    <name>TerminalLink</name>
    <message>
        <source> [press Enter for OK]</source>
        <translation> [appuyez sur Entrée pour OK]</translation>
    </message>
    <message>
        <source>Time left: %1</source>
        <translation>Temps restant&#xa0;: %1</translation>
    </message>
    <message>
        <source>[--port P] [--line-settings S] [--settings FILE]</source>
        <translation>[--port P] [--line-settings R] [--settings FICHIER]</translation>
    </message>
    <message>
        <source>Stopping after the card in flight...</source>
        <translation>Arrêt après la carte en cours d&apos;envoi...</translation>
    </message>
</context>
<context>
    <name>TextCodec</name>
    <message>
        <source>it begins with a UTF-16 byte-order mark but has an odd number of bytes, so it is not UTF-16 text</source>
        <translation>il commence par une marque d&apos;ordre des octets UTF-16 mais a un nombre impair d&apos;octets&#xa0;: ce n&apos;est donc pas du texte UTF-16</translation>
    </message>
</context>
<context>
    <name>TrailPicture</name>
    <message>
        <source>The file &quot;%1&quot; cannot be written: %2.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» ne peut pas être écrit&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>TransmissionPlans</name>
    <message>
        <source>Entry %1 of the program: %2</source>
        <translation>Ligne %1 du programme&#xa0;: %2</translation>
    </message>
    <message>
        <source>Sending command </source>
        <translation>Envoi commande </translation>
    </message>
    <message>
        <source>The drawing gives no card at this size, its lines being too short for the Ruvo&apos;s steps: nothing was sent.</source>
        <translation>Le dessin ne donne aucune carte à cette taille, ses traits étant trop courts pour les pas du Ruvo&#xa0;: rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>The card &quot;%1&quot; cannot be tested: its nominal step (section [value] of the settings file) is 0.</source>
        <translation>La carte «&#xa0;%1&#xa0;» ne peut pas être testée&#xa0;: son pas nominal (section [value] du fichier de réglages) vaut 0.</translation>
    </message>
    <message>
        <source> The Ruvo was learning: OUBLIE was sent after the last card, so that it keeps nothing of the half program.</source>
        <translation> Le Ruvo était en apprentissage&#xa0;: OUBLIE a été envoyé après la dernière carte, pour qu&apos;il ne garde rien du programme à moitié reçu.</translation>
    </message>
    <message>
        <source>Wait for the Ruvo to finish the &quot;EXECUTE&quot; command and then clic &quot;OK&quot;</source>
        <translation>Attendez que le Ruvo ait fini la commande «&#xa0;EXECUTE&#xa0;», puis cliquez sur «&#xa0;OK&#xa0;»</translation>
    </message>
    <message>
        <source>Wait for the Ruvo to finish the &quot;PROCEDURE_Nx&quot; command and then clic &quot;OK&quot;</source>
        <translation>Attendez que le Ruvo ait fini la commande «&#xa0;PROCEDURE_Nx&#xa0;», puis cliquez sur «&#xa0;OK&#xa0;»</translation>
    </message>
    <message numerus="yes">
        <source>The transmission was stopped: %n of %1 cards went out.</source>
        <translation>
            <numerusform>L&apos;envoi a été arrêté&#xa0;: %Ln carte sur %L1 est partie.</numerusform>
            <numerusform>L&apos;envoi a été arrêté&#xa0;: %Ln cartes sur %L1 sont parties.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TransmissionProgress</name>
    <message>
        <source>Stop the transmission once the card going out has gone (Esc)</source>
        <translation>Arrêter l&apos;envoi dès que la carte en cours est partie (Échap)</translation>
    </message>
</context>
<context>
    <name>TransmissionRequests</name>
    <message>
        <source>Sending this program takes about %1, and the Ruvo then needs about %2 to carry it out. Send it now?</source>
        <translation>L&apos;envoi de ce programme prend environ %1, puis le Ruvo met environ %2 à l&apos;exécuter. L&apos;envoyer maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Sending this drawing takes about %1, and the Ruvo then needs about %2 to draw it. Send it now?</source>
        <translation>L&apos;envoi de ce dessin prend environ %1, puis le Ruvo met environ %2 à le tracer. L&apos;envoyer maintenant&#xa0;?</translation>
    </message>
</context>
<context>
    <name>Usage</name>
    <message>
        <source>[--no-corrections]</source>
        <translation>[--no-corrections]</translation>
    </message>
    <message>
        <source>NAME [LINK]</source>
        <translation>NOM [LIAISON]</translation>
    </message>
    <message>
        <source>FILE.ruvop [LINK]</source>
        <translation>FICHIER.ruvop [LIAISON]</translation>
    </message>
    <message>
        <source>CARD TARGET [LINK]</source>
        <translation>CARTE CIBLE [LIAISON]</translation>
    </message>
    <message>
        <source>DRAWING.svg [--size CM] [--no-corrections] [--bytes | --estimate] [--reader auto|strict|full] [--hidden-lines keep|remove] [--preview FILE.png [--layers image,real,pen-up]]</source>
        <translation>DESSIN.svg [--size CM] [--no-corrections] [--bytes | --estimate] [--reader auto|strict|full] [--hidden-lines keep|remove] [--preview FICHIER.png [--layers image,real,pen-up]]</translation>
    </message>
    <message>
        <source>DRAWING.svg [--size CM] [--no-corrections] [--reader auto|strict|full] [--hidden-lines keep|remove] [LINK]</source>
        <translation>DESSIN.svg [--size CM] [--no-corrections] [--reader auto|strict|full] [--hidden-lines keep|remove] [LIAISON]</translation>
    </message>
    <message>
        <source>--png OUT.png [--svg OUT.svg] [--idle SECONDS] [--calibration-error] [LINK]</source>
        <translation>--png SORTIE.png [--svg SORTIE.svg] [--idle SECONDES] [--calibration-error] [LIAISON]</translation>
    </message>
    <message>
        <source>commands: %1</source>
        <translation>commandes&#xa0;: %1</translation>
    </message>
    <message>
        <source>LINK: [--port P] [--line-settings S], a serial port (a number, a device or &quot;virtuel&quot;) and its
line settings such as 1200,N,8,2; by default those of the settings file.

Settings file: --settings FILE; else &quot;Ruvo Manager.ini&quot; beside the program when it can be
written; else your own copy in &quot;Ruvo Manager&quot; of your configuration folder, made at the first
start from the file beside the program or the installed one.
More in the manual page: man ruvo-manager
</source>
        <translation>LIAISON&#xa0;: [--port P] [--line-settings R], un port série (un numéro, un périphérique ou
«&#xa0;virtuel&#xa0;») et ses réglages de ligne, par exemple 1200,N,8,2&#xa0;; par défaut ceux du fichier
de réglages.

Fichier de réglages&#xa0;: --settings FICHIER&#xa0;; sinon «&#xa0;Ruvo Manager.ini&#xa0;» à côté du programme
quand on peut y écrire&#xa0;; sinon votre propre copie dans «&#xa0;Ruvo Manager&#xa0;» de votre dossier de
configuration, faite au premier démarrage à partir du fichier à côté du programme ou du
fichier installé.
Plus de détails dans la page de manuel&#xa0;: man ruvo-manager
</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;
</source>
        <translation>commande inconnue «&#xa0;%1&#xa0;»
</translation>
    </message>
    <message>
        <source>the command &quot;%1&quot; comes first, its options after it: ruvo-manager %1 ... [--settings FILE]
</source>
        <translation>la commande «&#xa0;%1&#xa0;» vient en premier, ses options ensuite&#xa0;: ruvo-manager %1 ... [--settings FICHIER]
</translation>
    </message>
    <message>
        <source>usage: ruvo-manager [FILE.ruvop | DRAWING.svg]... [--settings FILE]
       ruvo-manager COMMAND [ARGUMENTS] [--settings FILE]
       ruvo-manager --help | --version
</source>
        <translation>utilisation&#xa0;: ruvo-manager [FICHIER.ruvop | DESSIN.svg]... [--settings FICHIER]
              ruvo-manager COMMANDE [ARGUMENTS] [--settings FICHIER]
              ruvo-manager --help | --version
</translation>
    </message>
    <message>
        <source>
Without a command, ruvo-manager opens the console of the Ruvo turtle, with the card program
FILE.ruvop loaded or the drawing DRAWING.svg chosen when one is given.
The commands run without a window:
</source>
        <translation>
Sans commande, ruvo-manager ouvre la console de la tortue Ruvo, avec le programme de cartes
FICHIER.ruvop chargé ou le dessin DESSIN.svg choisi quand l&apos;un d&apos;eux est donné.
Les commandes s&apos;exécutent sans fenêtre&#xa0;:
</translation>
    </message>
</context>
<context>
    <name>VirtualPort</name>
    <message>
        <source>The virtual robot&apos;s port is not open.</source>
        <translation>Le port du robot virtuel n&apos;est pas ouvert.</translation>
    </message>
</context>
<context>
    <name>VirtualRobotWindow</name>
    <message>
        <source>Move and turn by the steps the calibration measured (target and result of the settings file) instead of the nominal steps, as a robot that is not calibrated would.</source>
        <translation>Avancer et tourner selon les pas que la calibration a mesurés (objectif et résultat du fichier de réglages) au lieu des pas nominaux, comme le ferait un robot non calibré.</translation>
    </message>
    <message>
        <source>Play the programs the robot runs (EXECUTE, a procedure) at its real pace, each card over its running time from the settings file, instead of %1 ms a card.</source>
        <translation>Jouer les programmes que le robot exécute (EXECUTE, une procédure) à son rythme réel, chaque carte pendant sa durée du fichier de réglages, au lieu de %1 ms par carte.</translation>
    </message>
    <message>
        <source>Clear the floor: the trail and the log go, and the robot stands at the origin facing right. What it has learnt stays.</source>
        <translation>Effacer le sol&#xa0;: le tracé et le journal disparaissent, et le robot revient à l&apos;origine, tourné vers la droite. Ce qu&apos;il a appris reste.</translation>
    </message>
</context>
</TS>
