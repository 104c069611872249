#!/usr/bin/env python3
"""Writes lang/Language.ini and lang/<Folder>/PWKMSG.ini from the tables below.

The texts live here; the .ini files it writes are committed and are what the
build ships. Run it after changing a text, then commit both:

    scripts/make-catalogues.py          # rewrite lang/
    scripts/make-catalogues.py --check  # exit 1 if lang/ differs from the tables

Files are UTF-16LE with a byte-order mark and CRLF line ends. A line break
inside a text is written "\\n" here and becomes the catalogue's escape
(backslash r backslash n).
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LANG = os.path.join(ROOT, "lang")

MAIN_KEYS = [
    "IDD_MAINDLG", "IDC_LBL_DESC", "IDC_LBL_PORTHEAD", "IDC_LBL_PORT",
    "IDC_RADIO_DISABLE", "IDC_RADIO_ENABLE", "IDC_RADIO_ENABLE_ONLY_AC",
    "IDC_RADIO_ENABLE_AC_BATT", "IDC_LBL_NO_AC_DESC", "IDC_BUTTON_CHANGE",
    "IDCANCEL", "IDM_ABOUT", "STR_MSG_VERSION", "STR_MSG_TITLE",
    "STR_MSG_FINISH_CHANGESETTING", "STR_MSG_ERR_POWERKEEP",
    "STR_MSG_NEED_ADMIN", "STR_MSG_NOT_SUPPORT_POWERKEEP",
    # Told only as events, in runs that nobody sees (deployment tools).
    "STR_MSG_ALREADY_RUNNING", "STR_MSG_NEED_USER", "STR_MSG_NO_BATTERY_CHOICE",
    "STR_MSG_NO_MEMORY", "STR_MSG_BLOCKED", "STR_MSG_ALREADY_IN_FORCE",
    "STR_MSG_NOT_WRITTEN",
]

APP_NAME = "Powerkeep"
# Entries the installer creates in the Start-menu folder, by base name.
BASE_NAMES = ["Powerkeep.lnk", "Uninstall Powerkeep.lnk"]

# Language identifiers ("0x%04x") that lead to each folder. Every region of a
# language goes to its one folder; Portuguese of Portugal reads the Brazilian
# catalogue, the closest we have.
FOLDER_LANGIDS = {
    "English": [0x0409, 0x0809, 0x0c09, 0x1009, 0x1409, 0x1809, 0x1c09, 0x2009,
                0x2409, 0x2809, 0x2c09, 0x3009, 0x3409, 0x3809, 0x3c09, 0x4009,
                0x4409, 0x4809, 0x4c09],
    "German": [0x0407, 0x0807, 0x0c07, 0x1007, 0x1407],
    "French": [0x040c, 0x080c, 0x0c0c, 0x100c, 0x140c, 0x180c, 0x1c0c, 0x200c,
               0x240c, 0x280c, 0x2c0c, 0x300c, 0x340c, 0x380c, 0x3c0c],
    "Spanish": [0x040a, 0x080a, 0x0c0a, 0x100a, 0x140a, 0x180a, 0x1c0a, 0x200a,
                0x240a, 0x280a, 0x2c0a, 0x300a, 0x340a, 0x380a, 0x3c0a, 0x400a,
                0x440a, 0x480a, 0x4c0a, 0x500a, 0x540a, 0x580a, 0x5c0a],
    "Italian": [0x0410, 0x0810],
    "PortugueseBR": [0x0416, 0x0816],
    "Dutch": [0x0413, 0x0813],
    "Polish": [0x0415],
    "Russian": [0x0419, 0x0819],
    "Japanese": [0x0411],
    "ChineseSimplified": [0x0804, 0x1004],
    "ChineseTraditional": [0x0404, 0x0c04, 0x1404],
    "Korean": [0x0412],
}

CATALOGUES = {}

CATALOGUES["English"] = {
    "name": "English",
    "main": {
        "IDD_MAINDLG": "USB Charging Settings",
        "IDC_LBL_DESC": "USB charging lets you charge devices from the USB port below even "
                        "while the computer is off or asleep. It can drain the computer's battery.",
        "IDC_LBL_PORTHEAD": "\u2022",
        "IDC_LBL_PORT": "The USB port marked with this symbol",
        "IDC_RADIO_DISABLE": "&Off\nUSB devices are charged only while the computer is on.",
        "IDC_RADIO_ENABLE": "O&n\nAlso charges USB devices while the computer is off or asleep.",
        "IDC_RADIO_ENABLE_ONLY_AC": "On, only when &plugged in\n"
                                    "Also charges while the computer is off or asleep, if it is plugged in.",
        "IDC_RADIO_ENABLE_AC_BATT": "On, when plugged in or on &battery\n"
                                    "Also charges while the computer is off or asleep, even on battery.",
        "IDC_LBL_NO_AC_DESC": "When the computer is not plugged in, USB devices are charged only with "
                              "the last choice. Charging then draws on the computer's battery and "
                              "shortens its running time.",
        "IDC_BUTTON_CHANGE": "&Change",
        "IDCANCEL": "Close",
        "IDM_ABOUT": "&About Powerkeep...",
        "STR_MSG_VERSION": "Powerkeep version",
        "STR_MSG_TITLE": "USB Charging Settings",
        "STR_MSG_FINISH_CHANGESETTING": "The USB charging setting has been applied.",
        "STR_MSG_ERR_POWERKEEP": "The USB charging driver could not be used, so the setting was not "
                                 "changed.\nThe driver may be missing, damaged or out of date. Install "
                                 "the latest driver for this computer and try again.",
        "STR_MSG_NEED_ADMIN": "Administrator rights are required to change the USB charging setting.\n"
                              "Log on with an administrator account and try again.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "This computer does not support USB charging.",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep is already running, so nothing was changed. Try again "
                                   "later.",
        "STR_MSG_NEED_USER": "The USB charging settings dialog needs a signed-in user. To change the "
                             "setting without it, start the program with /d, /e or /b.",
        "STR_MSG_NO_BATTERY_CHOICE": "This computer does not offer USB charging on battery power, so "
                                     "the setting was not changed.",
        "STR_MSG_NO_MEMORY": "Powerkeep ran out of memory and stopped before it could finish. Try again later.",
        "STR_MSG_BLOCKED": "Another account, which is neither SYSTEM nor an administrator, holds or blocks Powerkeep's single-instance lock, so nothing was changed. The account's SID is in the event details.",
        "STR_MSG_ALREADY_IN_FORCE": "The USB charging setting was already in force, so nothing was changed.",
        "STR_MSG_NOT_WRITTEN": "The USB charging setting was read but could not be written to the standard output. The setting, as /q writes it, is in the event details.",
    },
    "local": ["USB Charging Settings.lnk", "Uninstall Powerkeep.lnk"],
}

CATALOGUES["German"] = {
    "name": "Deutsch",
    "main": {
        "IDD_MAINDLG": "USB-Ladeeinstellungen",
        "IDC_LBL_DESC": "Am unten gezeigten Anschluss werden Geräte auch bei ausgeschaltetem Computer "
                        "und im Energiesparmodus geladen. Das kann den Akku entladen.",
        "IDC_LBL_PORTHEAD": "\u2022",
        "IDC_LBL_PORT": "USB-Anschluss mit diesem Symbol",
        "IDC_RADIO_DISABLE": "&Aus\nUSB-Geräte werden nur bei eingeschaltetem Computer geladen.",
        "IDC_RADIO_ENABLE": "&Ein\nLädt auch bei ausgeschaltetem Computer und im Energiesparmodus.",
        "IDC_RADIO_ENABLE_ONLY_AC": "&Ein, nur bei Netzbetrieb\n"
                                    "Lädt auch im Energiesparmodus und ausgeschaltet, nur am Stromnetz.",
        "IDC_RADIO_ENABLE_AC_BATT": "Ein, bei Netz- oder A&kkubetrieb\n"
                                    "Lädt auch im Energiesparmodus und ausgeschaltet, auch im Akkubetrieb.",
        "IDC_LBL_NO_AC_DESC": "Ohne Netzanschluss werden USB-Geräte nur mit der letzten Option geladen. "
                              "Das Laden geht dann zulasten des Akkus und verkürzt die Akkulaufzeit.",
        "IDC_BUTTON_CHANGE": "Ä&ndern",
        "IDCANCEL": "Schließen",
        "IDM_ABOUT": "&Info über Powerkeep...",
        "STR_MSG_VERSION": "Powerkeep Version",
        "STR_MSG_TITLE": "USB-Ladeeinstellungen",
        "STR_MSG_FINISH_CHANGESETTING": "Die Einstellung für das USB-Laden wurde übernommen.",
        "STR_MSG_ERR_POWERKEEP": "Der USB-Ladetreiber konnte nicht verwendet werden. Die Einstellung "
                                 "wurde nicht geändert.\nMöglicherweise fehlt der Treiber oder er ist "
                                 "beschädigt oder veraltet. Installieren Sie den aktuellen Treiber für "
                                 "diesen Computer, und versuchen Sie es erneut.",
        "STR_MSG_NEED_ADMIN": "Zum Ändern der USB-Ladeeinstellung sind Administratorrechte erforderlich.\n"
                              "Melden Sie sich mit einem Administratorkonto an, und versuchen Sie es erneut.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "Dieser Computer unterstützt die USB-Ladefunktion nicht.",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep wird bereits ausgeführt. Es wurde nichts geändert. "
                                   "Versuchen Sie es später erneut.",
        "STR_MSG_NEED_USER": "Der Dialog der USB-Ladeeinstellungen benötigt einen angemeldeten "
                             "Benutzer. Um die Einstellung ohne ihn zu ändern, starten Sie das "
                             "Programm mit /d, /e oder /b.",
        "STR_MSG_NO_BATTERY_CHOICE": "Dieser Computer bietet kein USB-Laden im Akkubetrieb. Die "
                                     "Einstellung wurde nicht geändert.",
        "STR_MSG_NO_MEMORY": "Powerkeep hatte nicht genügend Arbeitsspeicher und wurde beendet, bevor es fertig war. Versuchen Sie es später erneut.",
        "STR_MSG_BLOCKED": "Ein anderes Konto, das weder SYSTEM noch ein Administrator ist, hält oder blockiert die Einzelinstanzsperre von Powerkeep. Es wurde nichts geändert. Die SID des Kontos steht in den Ereignisdetails.",
        "STR_MSG_ALREADY_IN_FORCE": "Die Einstellung für das USB-Laden war bereits aktiv. Es wurde nichts geändert.",
        "STR_MSG_NOT_WRITTEN": "Die Einstellung für das USB-Laden wurde gelesen, konnte aber nicht in die Standardausgabe geschrieben werden. Die Einstellung, wie /q sie schreibt, steht in den Ereignisdetails.",
    },
    "local": ["USB-Ladeeinstellungen.lnk", "Powerkeep deinstallieren.lnk"],
}

CATALOGUES["French"] = {
    "name": "Français",
    "main": {
        "IDD_MAINDLG": "Paramètres de charge USB",
        "IDC_LBL_DESC": "La charge USB permet de recharger des appareils sur le port USB ci-dessous, "
                        "même ordinateur éteint ou en veille. Elle peut décharger la batterie.",
        "IDC_LBL_PORTHEAD": "\u2022",
        "IDC_LBL_PORT": "Port USB marqué de ce symbole",
        "IDC_RADIO_DISABLE": "&Désactivée\nLes appareils USB ne sont rechargés que si l'ordinateur est allumé.",
        "IDC_RADIO_ENABLE": "&Activée\nRecharge les appareils USB même ordinateur éteint ou en veille.",
        "IDC_RADIO_ENABLE_ONLY_AC": "Activée, sur &secteur uniquement\n"
                                    "Recharge même ordinateur éteint ou en veille, s'il est sur secteur.",
        "IDC_RADIO_ENABLE_AC_BATT": "Activée, sur secteur ou sur &batterie\n"
                                    "Recharge même ordinateur éteint ou en veille, y compris sur batterie.",
        "IDC_LBL_NO_AC_DESC": "Lorsque l'ordinateur n'est pas sur secteur, seule la dernière option "
                              "recharge les appareils USB. La charge puise alors dans la batterie et "
                              "réduit son autonomie.",
        "IDC_BUTTON_CHANGE": "&Modifier",
        "IDCANCEL": "Fermer",
        "IDM_ABOUT": "À &propos de Powerkeep...",
        "STR_MSG_VERSION": "Powerkeep version",
        "STR_MSG_TITLE": "Paramètres de charge USB",
        "STR_MSG_FINISH_CHANGESETTING": "Le paramètre de charge USB a été appliqué.",
        "STR_MSG_ERR_POWERKEEP": "Impossible d'utiliser le pilote de charge USB\u00a0; le paramètre n'a "
                                 "pas été modifié.\nLe pilote est peut-être absent, endommagé ou "
                                 "obsolète. Installez le pilote le plus récent pour cet ordinateur, "
                                 "puis réessayez.",
        "STR_MSG_NEED_ADMIN": "Des droits d'administrateur sont nécessaires pour modifier le paramètre "
                              "de charge USB.\nOuvrez une session avec un compte d'administrateur, "
                              "puis réessayez.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "Cet ordinateur ne dispose pas de la fonction de charge USB.",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep est déjà en cours d'exécution\u00a0; rien n'a été "
                                   "modifié. Réessayez plus tard.",
        "STR_MSG_NEED_USER": "La boîte de dialogue des paramètres de charge USB nécessite un "
                             "utilisateur connecté. Pour modifier le paramètre sans elle, démarrez "
                             "le programme avec /d, /e ou /b.",
        "STR_MSG_NO_BATTERY_CHOICE": "Cet ordinateur ne propose pas la charge USB sur "
                                     "batterie\u00a0; le paramètre n'a pas été modifié.",
        "STR_MSG_NO_MEMORY": "Powerkeep a manqué de mémoire et s'est arrêté avant d'avoir terminé. Réessayez plus tard.",
        "STR_MSG_BLOCKED": "Un autre compte, qui n'est ni SYSTEM ni un administrateur, détient ou bloque le verrou d'instance unique de Powerkeep\u00a0; rien n'a été modifié. Le SID du compte figure dans les détails de l'événement.",
        "STR_MSG_ALREADY_IN_FORCE": "Le paramètre de charge USB était déjà en vigueur\u00a0; rien n'a été modifié.",
        "STR_MSG_NOT_WRITTEN": "Le paramètre de charge USB a été lu, mais n'a pas pu être écrit sur la sortie standard. Le paramètre, tel que /q l'écrit, figure dans les détails de l'événement.",
    },
    "local": ["Paramètres de charge USB.lnk", "Désinstaller Powerkeep.lnk"],
}

CATALOGUES["Spanish"] = {
    "name": "Español",
    "main": {
        "IDD_MAINDLG": "Configuración de carga USB",
        "IDC_LBL_DESC": "La carga USB permite cargar dispositivos en el puerto indicado abajo "
                        "incluso con el equipo apagado o en suspensión. Puede agotar la batería.",
        "IDC_LBL_PORTHEAD": "\u2022",
        "IDC_LBL_PORT": "Puerto USB marcado con este símbolo",
        "IDC_RADIO_DISABLE": "&Desactivada\nLos dispositivos USB solo se cargan con el equipo encendido.",
        "IDC_RADIO_ENABLE": "&Activada\nTambién carga con el equipo apagado o en suspensión.",
        "IDC_RADIO_ENABLE_ONLY_AC": "Activada, &solo con el equipo enchufado\n"
                                    "Carga con el equipo apagado o en suspensión, solo si está enchufado.",
        "IDC_RADIO_ENABLE_AC_BATT": "Activada, enchufado o con &batería\n"
                                    "Carga con el equipo apagado o en suspensión, también con batería.",
        "IDC_LBL_NO_AC_DESC": "Si el equipo no está enchufado, los dispositivos USB solo se cargan con la "
                              "última opción. La carga consume entonces la batería del equipo y reduce "
                              "su autonomía.",
        "IDC_BUTTON_CHANGE": "&Cambiar",
        "IDCANCEL": "Cerrar",
        "IDM_ABOUT": "&Acerca de Powerkeep...",
        "STR_MSG_VERSION": "Powerkeep versión",
        "STR_MSG_TITLE": "Configuración de carga USB",
        "STR_MSG_FINISH_CHANGESETTING": "Se ha aplicado la configuración de carga USB.",
        "STR_MSG_ERR_POWERKEEP": "No se pudo usar el controlador de carga USB y la configuración no se "
                                 "cambió.\nEs posible que falte el controlador, que esté dañado o que no "
                                 "esté actualizado. Instale el controlador más reciente para este equipo "
                                 "e inténtelo de nuevo.",
        "STR_MSG_NEED_ADMIN": "Se necesitan derechos de administrador para cambiar la configuración de "
                              "carga USB.\nInicie sesión con una cuenta de administrador e inténtelo de nuevo.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "Este equipo no admite la carga USB.",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep ya se está ejecutando, por lo que no se cambió nada. "
                                   "Vuelva a intentarlo más tarde.",
        "STR_MSG_NEED_USER": "El cuadro de diálogo de configuración de carga USB necesita un usuario "
                             "con la sesión iniciada. Para cambiar la configuración sin él, inicie "
                             "el programa con /d, /e o /b.",
        "STR_MSG_NO_BATTERY_CHOICE": "Este equipo no ofrece carga USB con batería, por lo que la "
                                     "configuración no se cambió.",
        "STR_MSG_NO_MEMORY": "Powerkeep se quedó sin memoria y se detuvo antes de terminar. Vuelva a intentarlo más tarde.",
        "STR_MSG_BLOCKED": "Otra cuenta, que no es SYSTEM ni un administrador, retiene o bloquea el bloqueo de instancia única de Powerkeep, por lo que no se cambió nada. El SID de la cuenta figura en los detalles del evento.",
        "STR_MSG_ALREADY_IN_FORCE": "La configuración de carga USB ya estaba en vigor, por lo que no se cambió nada.",
        "STR_MSG_NOT_WRITTEN": "Se leyó la configuración de carga USB, pero no se pudo escribir en la salida estándar. La configuración, tal como la escribe /q, figura en los detalles del evento.",
    },
    "local": ["Configuración de carga USB.lnk", "Desinstalar Powerkeep.lnk"],
}

CATALOGUES["Italian"] = {
    "name": "Italiano",
    "main": {
        "IDD_MAINDLG": "Impostazioni ricarica USB",
        "IDC_LBL_DESC": "La ricarica USB alimenta i dispositivi collegati alla porta USB indicata sotto "
                        "anche a computer spento o in sospensione. Può scaricare la batteria.",
        "IDC_LBL_PORTHEAD": "\u2022",
        "IDC_LBL_PORT": "Porta USB contrassegnata da questo simbolo",
        "IDC_RADIO_DISABLE": "&Disattivata\nI dispositivi USB vengono ricaricati solo a computer acceso.",
        "IDC_RADIO_ENABLE": "&Attivata\nRicarica i dispositivi USB anche a computer spento o in sospensione.",
        "IDC_RADIO_ENABLE_ONLY_AC": "Attivata, solo con alimentazione da &rete\n"
                                    "Ricarica anche a computer spento o in sospensione, se collegato alla rete.",
        "IDC_RADIO_ENABLE_AC_BATT": "Attivata, con alimentazione da rete o a &batteria\n"
                                    "Ricarica anche a computer spento o in sospensione, anche a batteria.",
        "IDC_LBL_NO_AC_DESC": "Se il computer non è collegato alla rete elettrica, i dispositivi USB "
                              "vengono ricaricati solo con l'ultima opzione. La ricarica consuma allora "
                              "la batteria e ne riduce l'autonomia.",
        "IDC_BUTTON_CHANGE": "&Modifica",
        "IDCANCEL": "Chiudi",
        "IDM_ABOUT": "&Informazioni su Powerkeep...",
        "STR_MSG_VERSION": "Powerkeep versione",
        "STR_MSG_TITLE": "Impostazioni ricarica USB",
        "STR_MSG_FINISH_CHANGESETTING": "L'impostazione della ricarica USB è stata applicata.",
        "STR_MSG_ERR_POWERKEEP": "Impossibile utilizzare il driver della ricarica USB: l'impostazione non "
                                 "è stata modificata.\nIl driver potrebbe mancare, essere danneggiato o "
                                 "non aggiornato. Installare il driver più recente per questo computer e "
                                 "riprovare.",
        "STR_MSG_NEED_ADMIN": "Per modificare l'impostazione della ricarica USB sono necessari i diritti "
                              "di amministratore.\nAccedere con un account di amministratore e riprovare.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "Questo computer non supporta la ricarica USB.",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep è già in esecuzione, quindi non è stato modificato "
                                   "nulla. Riprovare più tardi.",
        "STR_MSG_NEED_USER": "La finestra delle impostazioni di ricarica USB richiede un utente "
                             "connesso. Per modificare l'impostazione senza di essa, avviare il "
                             "programma con /d, /e o /b.",
        "STR_MSG_NO_BATTERY_CHOICE": "Questo computer non offre la ricarica USB a batteria, quindi "
                                     "l'impostazione non è stata modificata.",
        "STR_MSG_NO_MEMORY": "Powerkeep ha esaurito la memoria e si è arrestato prima di terminare. Riprovare più tardi.",
        "STR_MSG_BLOCKED": "Un altro account, che non è SYSTEM né un amministratore, detiene o blocca il blocco di istanza singola di Powerkeep, quindi non è stato modificato nulla. Il SID dell'account è nei dettagli dell'evento.",
        "STR_MSG_ALREADY_IN_FORCE": "L'impostazione della ricarica USB era già attiva, quindi non è stato modificato nulla.",
        "STR_MSG_NOT_WRITTEN": "L'impostazione della ricarica USB è stata letta, ma non è stato possibile scriverla nell'output standard. L'impostazione, come la scrive /q, è nei dettagli dell'evento.",
    },
    "local": ["Impostazioni ricarica USB.lnk", "Disinstalla Powerkeep.lnk"],
}

CATALOGUES["PortugueseBR"] = {
    "name": "Português (Brasil)",
    "main": {
        "IDD_MAINDLG": "Configurações de carregamento USB",
        "IDC_LBL_DESC": "O carregamento USB carrega dispositivos na porta abaixo mesmo com o computador "
                        "desligado ou em suspensão. Pode descarregar a bateria.",
        "IDC_LBL_PORTHEAD": "\u2022",
        "IDC_LBL_PORT": "Porta USB marcada com este símbolo",
        "IDC_RADIO_DISABLE": "&Desativado\nOs dispositivos USB só são carregados com o computador ligado.",
        "IDC_RADIO_ENABLE": "A&tivado\nCarrega mesmo com o computador desligado ou em suspensão.",
        "IDC_RADIO_ENABLE_ONLY_AC": "Ativado, somente na &tomada\n"
                                    "Carrega com o computador desligado ou em suspensão, só na tomada.",
        "IDC_RADIO_ENABLE_AC_BATT": "Ativado, na tomada ou na &bateria\n"
                                    "Carrega com o computador desligado ou em suspensão, até na bateria.",
        "IDC_LBL_NO_AC_DESC": "Quando o computador não está na tomada, os dispositivos USB só são "
                              "carregados com a última opção. O carregamento consome então a bateria do "
                              "computador e reduz sua autonomia.",
        "IDC_BUTTON_CHANGE": "&Alterar",
        "IDCANCEL": "Fechar",
        "IDM_ABOUT": "&Sobre o Powerkeep...",
        "STR_MSG_VERSION": "Powerkeep versão",
        "STR_MSG_TITLE": "Configurações de carregamento USB",
        "STR_MSG_FINISH_CHANGESETTING": "A configuração de carregamento USB foi aplicada.",
        "STR_MSG_ERR_POWERKEEP": "Não foi possível usar o driver de carregamento USB, e a configuração "
                                 "não foi alterada.\nO driver pode estar ausente, danificado ou "
                                 "desatualizado. Instale o driver mais recente para este computador e "
                                 "tente novamente.",
        "STR_MSG_NEED_ADMIN": "É necessário ter direitos de administrador para alterar a configuração "
                              "de carregamento USB.\nFaça logon com uma conta de administrador e tente "
                              "novamente.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "Este computador não oferece suporte ao carregamento USB.",
        "STR_MSG_ALREADY_RUNNING": "O Powerkeep já está em execução, por isso nada foi alterado. "
                                   "Tente novamente mais tarde.",
        "STR_MSG_NEED_USER": "A caixa de diálogo de configurações de carregamento USB precisa de um "
                             "usuário conectado. Para alterar a configuração sem ela, inicie o "
                             "programa com /d, /e ou /b.",
        "STR_MSG_NO_BATTERY_CHOICE": "Este computador não oferece carregamento USB na bateria, por "
                                     "isso a configuração não foi alterada.",
        "STR_MSG_NO_MEMORY": "O Powerkeep ficou sem memória e parou antes de concluir. Tente novamente mais tarde.",
        "STR_MSG_BLOCKED": "Outra conta, que não é SYSTEM nem um administrador, mantém ou bloqueia o bloqueio de instância única do Powerkeep, por isso nada foi alterado. O SID da conta está nos detalhes do evento.",
        "STR_MSG_ALREADY_IN_FORCE": "A configuração de carregamento USB já estava em vigor, por isso nada foi alterado.",
        "STR_MSG_NOT_WRITTEN": "A configuração de carregamento USB foi lida, mas não pôde ser gravada na saída padrão. A configuração, como /q a grava, está nos detalhes do evento.",
    },
    "local": ["Configurações de carregamento USB.lnk", "Desinstalar Powerkeep.lnk"],
}

CATALOGUES["Dutch"] = {
    "name": "Nederlands",
    "main": {
        "IDD_MAINDLG": "Instellingen voor USB-opladen",
        "IDC_LBL_DESC": "Met USB-opladen laadt u apparaten op via de USB-poort hieronder, ook als de "
                        "computer uit staat of slaapt. Dit kan de accu leegmaken.",
        "IDC_LBL_PORTHEAD": "\u2022",
        "IDC_LBL_PORT": "USB-poort met dit symbool",
        "IDC_RADIO_DISABLE": "&Uit\nUSB-apparaten worden alleen opgeladen als de computer aan staat.",
        "IDC_RADIO_ENABLE": "&Aan\nLaadt ook op als de computer uit staat of in de slaapstand is.",
        "IDC_RADIO_ENABLE_ONLY_AC": "Aan, alleen op &netstroom\n"
                                    "Laadt ook op als de computer uit staat of slaapt, alleen op netstroom.",
        "IDC_RADIO_ENABLE_AC_BATT": "Aan, op netstroom of a&ccu\n"
                                    "Laadt ook op als de computer uit staat of slaapt, ook op de accu.",
        "IDC_LBL_NO_AC_DESC": "Als de computer niet op netstroom is aangesloten, worden USB-apparaten "
                              "alleen met de laatste optie opgeladen. Dit gaat ten koste van de accu en "
                              "verkort de gebruiksduur.",
        "IDC_BUTTON_CHANGE": "&Wijzigen",
        "IDCANCEL": "Sluiten",
        "IDM_ABOUT": "&Over Powerkeep...",
        "STR_MSG_VERSION": "Powerkeep versie",
        "STR_MSG_TITLE": "Instellingen voor USB-opladen",
        "STR_MSG_FINISH_CHANGESETTING": "De instelling voor USB-opladen is toegepast.",
        "STR_MSG_ERR_POWERKEEP": "Het stuurprogramma voor USB-opladen kan niet worden gebruikt. De "
                                 "instelling is niet gewijzigd.\nHet stuurprogramma ontbreekt mogelijk, "
                                 "is beschadigd of is verouderd. Installeer het nieuwste stuurprogramma "
                                 "voor deze computer en probeer het opnieuw.",
        "STR_MSG_NEED_ADMIN": "U hebt beheerdersrechten nodig om de instelling voor USB-opladen te "
                              "wijzigen.\nMeld u aan met een beheerdersaccount en probeer het opnieuw.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "Deze computer ondersteunt USB-opladen niet.",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep wordt al uitgevoerd. Er is niets gewijzigd. Probeer "
                                   "het later opnieuw.",
        "STR_MSG_NEED_USER": "Het dialoogvenster voor USB-opladen heeft een aangemelde gebruiker "
                             "nodig. Start het programma met /d, /e of /b om de instelling zonder "
                             "dit venster te wijzigen.",
        "STR_MSG_NO_BATTERY_CHOICE": "Deze computer biedt geen USB-opladen op de accu. De instelling "
                                     "is niet gewijzigd.",
        "STR_MSG_NO_MEMORY": "Powerkeep had onvoldoende geheugen en is gestopt voordat het klaar was. Probeer het later opnieuw.",
        "STR_MSG_BLOCKED": "Een ander account, dat geen SYSTEM en geen beheerder is, houdt de vergrendeling voor één exemplaar van Powerkeep vast of blokkeert deze. Er is niets gewijzigd. De SID van het account staat in de gebeurtenisdetails.",
        "STR_MSG_ALREADY_IN_FORCE": "De instelling voor USB-opladen was al van kracht. Er is niets gewijzigd.",
        "STR_MSG_NOT_WRITTEN": "De instelling voor USB-opladen is gelezen, maar kon niet naar de standaarduitvoer worden geschreven. De instelling, zoals /q die schrijft, staat in de gebeurtenisdetails.",
    },
    "local": ["Instellingen voor USB-opladen.lnk", "Powerkeep verwijderen.lnk"],
}

CATALOGUES["Polish"] = {
    "name": "Polski",
    "main": {
        "IDD_MAINDLG": "Ustawienia ładowania przez USB",
        "IDC_LBL_DESC": "Port USB pokazany niżej ładuje urządzenia nawet przy wyłączonym lub uśpionym "
                        "komputerze. Może to rozładować baterię.",
        "IDC_LBL_PORTHEAD": "\u2022",
        "IDC_LBL_PORT": "Port USB oznaczony tym symbolem",
        "IDC_RADIO_DISABLE": "W&yłączone\nUrządzenia USB są ładowane tylko przy włączonym komputerze.",
        "IDC_RADIO_ENABLE": "&Włączone\nŁaduje także przy wyłączonym lub uśpionym komputerze.",
        "IDC_RADIO_ENABLE_ONLY_AC": "Włączone, tylko przy zasilaniu z &sieci\n"
                                    "Ładuje też przy wyłączonym lub uśpionym komputerze, tylko z sieci.",
        "IDC_RADIO_ENABLE_AC_BATT": "Włączone, przy zasilaniu z sieci lub z &baterii\n"
                                    "Ładuje też przy wyłączonym lub uśpionym komputerze, także z baterii.",
        "IDC_LBL_NO_AC_DESC": "Gdy komputer nie jest podłączony do sieci, urządzenia USB są ładowane "
                              "tylko przy ostatniej opcji. Ładowanie zużywa wtedy baterię komputera i "
                              "skraca czas jego pracy.",
        "IDC_BUTTON_CHANGE": "&Zmień",
        "IDCANCEL": "Zamknij",
        "IDM_ABOUT": "&Informacje o programie Powerkeep...",
        "STR_MSG_VERSION": "Powerkeep, wersja",
        "STR_MSG_TITLE": "Ustawienia ładowania przez USB",
        "STR_MSG_FINISH_CHANGESETTING": "Ustawienie ładowania przez USB zostało zastosowane.",
        "STR_MSG_ERR_POWERKEEP": "Nie można użyć sterownika ładowania przez USB. Ustawienie nie zostało "
                                 "zmienione.\nSterownika może brakować lub może on być uszkodzony albo "
                                 "nieaktualny. Zainstaluj najnowszy sterownik dla tego komputera i "
                                 "spróbuj ponownie.",
        "STR_MSG_NEED_ADMIN": "Do zmiany ustawienia ładowania przez USB wymagane są uprawnienia "
                              "administratora.\nZaloguj się na konto administratora i spróbuj ponownie.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "Ten komputer nie obsługuje ładowania przez USB.",
        "STR_MSG_ALREADY_RUNNING": "Program Powerkeep jest już uruchomiony, więc nic nie zostało "
                                   "zmienione. Spróbuj ponownie później.",
        "STR_MSG_NEED_USER": "Okno ustawień ładowania przez USB wymaga zalogowanego użytkownika. Aby "
                             "zmienić ustawienie bez niego, uruchom program z parametrem /d, /e lub "
                             "/b.",
        "STR_MSG_NO_BATTERY_CHOICE": "Ten komputer nie oferuje ładowania przez USB przy zasilaniu z "
                                     "baterii. Ustawienie nie zostało zmienione.",
        "STR_MSG_NO_MEMORY": "Programowi Powerkeep zabrakło pamięci i zakończył działanie przed ukończeniem. Spróbuj ponownie później.",
        "STR_MSG_BLOCKED": "Inne konto, które nie jest kontem SYSTEM ani administratorem, przetrzymuje lub blokuje blokadę pojedynczego wystąpienia programu Powerkeep, więc nic nie zostało zmienione. Identyfikator SID tego konta znajduje się w szczegółach zdarzenia.",
        "STR_MSG_ALREADY_IN_FORCE": "Ustawienie ładowania przez USB było już zastosowane, więc nic nie zostało zmienione.",
        "STR_MSG_NOT_WRITTEN": "Ustawienie ładowania przez USB zostało odczytane, ale nie można go było zapisać na standardowe wyjście. Ustawienie w postaci zapisywanej przez /q znajduje się w szczegółach zdarzenia.",
    },
    "local": ["Ustawienia ładowania przez USB.lnk", "Odinstaluj Powerkeep.lnk"],
}

CATALOGUES["Russian"] = {
    "name": "Русский",
    "main": {
        "IDD_MAINDLG": "Параметры зарядки через USB",
        "IDC_LBL_DESC": "Указанный ниже порт USB заряжает устройства даже при выключенном или спящем "
                        "компьютере. Это может разрядить батарею.",
        "IDC_LBL_PORTHEAD": "\u2022",
        "IDC_LBL_PORT": "Порт USB, отмеченный этим значком",
        "IDC_RADIO_DISABLE": "Вы&ключено\nУстройства USB заряжаются, только когда компьютер включен.",
        "IDC_RADIO_ENABLE": "&Включено\nЗаряжает устройства и при выключенном или спящем компьютере.",
        "IDC_RADIO_ENABLE_ONLY_AC": "Включено, только от &сети\n"
                                    "Заряжает при выключенном или спящем компьютере только от сети.",
        "IDC_RADIO_ENABLE_AC_BATT": "Включено, от сети или от &батареи\n"
                                    "Заряжает при выключенном или спящем компьютере, даже от батареи.",
        "IDC_LBL_NO_AC_DESC": "Когда компьютер не подключен к сети, устройства USB заряжаются только "
                              "при последнем варианте. Зарядка тогда расходует батарею компьютера и "
                              "сокращает время его работы.",
        "IDC_BUTTON_CHANGE": "&Изменить",
        "IDCANCEL": "Закрыть",
        "IDM_ABOUT": "&О программе Powerkeep...",
        "STR_MSG_VERSION": "Powerkeep, версия",
        "STR_MSG_TITLE": "Параметры зарядки через USB",
        "STR_MSG_FINISH_CHANGESETTING": "Параметр зарядки через USB применен.",
        "STR_MSG_ERR_POWERKEEP": "Не удалось использовать драйвер зарядки через USB. Параметр не "
                                 "изменен.\nВозможно, драйвер отсутствует, поврежден или устарел. "
                                 "Установите последнюю версию драйвера для этого компьютера и повторите "
                                 "попытку.",
        "STR_MSG_NEED_ADMIN": "Для изменения параметра зарядки через USB требуются права "
                              "администратора.\nВойдите в систему с учетной записью администратора и "
                              "повторите попытку.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "Этот компьютер не поддерживает зарядку через USB.",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep уже запущен, поэтому ничего не изменено. Повторите "
                                   "попытку позже.",
        "STR_MSG_NEED_USER": "Для окна параметров зарядки через USB нужен пользователь, вошедший в "
                             "систему. Чтобы изменить параметр без него, запустите программу с "
                             "ключом /d, /e или /b.",
        "STR_MSG_NO_BATTERY_CHOICE": "Этот компьютер не поддерживает зарядку через USB от батареи. "
                                     "Параметр не изменен.",
        "STR_MSG_NO_MEMORY": "Программе Powerkeep не хватило памяти, и она завершила работу, не закончив её. Повторите попытку позже.",
        "STR_MSG_BLOCKED": "Другая учетная запись, не являющаяся SYSTEM или администратором, удерживает или блокирует блокировку единственного экземпляра Powerkeep, поэтому ничего не изменено. SID этой учетной записи указан в сведениях о событии.",
        "STR_MSG_ALREADY_IN_FORCE": "Параметр зарядки через USB уже действовал, поэтому ничего не изменено.",
        "STR_MSG_NOT_WRITTEN": "Параметр зарядки через USB прочитан, но его не удалось записать в стандартный вывод. Параметр в том виде, в каком его выводит /q, указан в сведениях о событии.",
    },
    "local": ["Параметры зарядки через USB.lnk", "Удалить Powerkeep.lnk"],
}

CATALOGUES["Japanese"] = {
    "name": "日本語",
    "main": {
        "IDD_MAINDLG": "USB 充電の設定",
        "IDC_LBL_DESC": "USB 充電を使うと、電源オフやスリープ中でも、下の USB ポートでデバイスを"
                        "充電できます。バッテリーが消耗することがあります。",
        "IDC_LBL_PORTHEAD": "\u25cf",
        "IDC_LBL_PORT": "このマークの付いた USB ポート",
        "IDC_RADIO_DISABLE": "オフ(&F)\nUSB デバイスは電源オンのときだけ充電されます。",
        "IDC_RADIO_ENABLE": "オン(&N)\n電源オフやスリープ中も USB デバイスを充電します。",
        "IDC_RADIO_ENABLE_ONLY_AC": "オン (AC 電源のときのみ)(&A)\n"
                                    "電源オフやスリープ中も、AC 電源に接続していれば充電します。",
        "IDC_RADIO_ENABLE_AC_BATT": "オン (AC 電源またはバッテリー)(&B)\n"
                                    "電源オフやスリープ中も、バッテリー駆動時を含めて充電します。",
        "IDC_LBL_NO_AC_DESC": "AC 電源に接続していないときは、最後の選択肢を選んだ場合にだけ USB デバイスが"
                              "充電されます。このときはバッテリーを消費するため、バッテリー駆動時間が"
                              "短くなります。",
        "IDC_BUTTON_CHANGE": "変更(&C)",
        "IDCANCEL": "閉じる",
        "IDM_ABOUT": "バージョン情報(&A)...",
        "STR_MSG_VERSION": "Powerkeep バージョン",
        "STR_MSG_TITLE": "USB 充電の設定",
        "STR_MSG_FINISH_CHANGESETTING": "USB 充電の設定を変更しました。",
        "STR_MSG_ERR_POWERKEEP": "USB 充電のドライバーを使用できないため、設定は変更されませんでした。\n"
                                 "ドライバーがない、破損している、または古い可能性があります。この"
                                 "コンピューター用の最新のドライバーをインストールしてから、もう一度"
                                 "実行してください。",
        "STR_MSG_NEED_ADMIN": "USB 充電の設定を変更するには管理者権限が必要です。\n"
                              "管理者アカウントでログオンしてから、もう一度実行してください。",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "このコンピューターは USB 充電に対応していません。",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep は既に実行中のため、何も変更されませんでした。しばらくしてからもう一度お試しください。",
        "STR_MSG_NEED_USER": "USB 充電の設定ダイアログには、サインインしているユーザーが必要です。ダイアログを使わずに設定を変更するには、/d、/e、/b "
                             "のいずれかを付けてプログラムを起動してください。",
        "STR_MSG_NO_BATTERY_CHOICE": "このコンピューターはバッテリー駆動時の USB 充電に対応していないため、設定は変更されませんでした。",
        "STR_MSG_NO_MEMORY": "メモリが不足したため、Powerkeep は処理を完了する前に終了しました。しばらくしてからもう一度お試しください。",
        "STR_MSG_BLOCKED": "SYSTEM でも管理者でもない別のアカウントが Powerkeep の単一インスタンス ロックを保持またはブロックしているため、何も変更されませんでした。そのアカウントの SID はイベントの詳細に記載されています。",
        "STR_MSG_ALREADY_IN_FORCE": "USB 充電の設定はすでに適用されているため、何も変更されませんでした。",
        "STR_MSG_NOT_WRITTEN": "USB 充電の設定を読み取りましたが、標準出力に書き込めませんでした。/q が書き込む形式の設定値はイベントの詳細に記載されています。",
    },
    "local": ["USB 充電の設定.lnk", "Powerkeep のアンインストール.lnk"],
}

CATALOGUES["ChineseSimplified"] = {
    "name": "简体中文",
    "main": {
        "IDD_MAINDLG": "USB 充电设置",
        "IDC_LBL_DESC": "即使计算机已关机或处于睡眠状态，USB 充电功能也能通过下方的 USB 端口为设备充电。"
                        "这可能会耗尽电池电量。",
        "IDC_LBL_PORTHEAD": "\u25cf",
        "IDC_LBL_PORT": "带有此标志的 USB 端口",
        "IDC_RADIO_DISABLE": "关闭(&F)\n仅在计算机开机时为 USB 设备充电。",
        "IDC_RADIO_ENABLE": "开启(&N)\n计算机关机或睡眠时也为 USB 设备充电。",
        "IDC_RADIO_ENABLE_ONLY_AC": "开启（仅限接通电源时）(&A)\n关机或睡眠时也充电，但仅限接通电源时。",
        "IDC_RADIO_ENABLE_AC_BATT": "开启（接通电源或使用电池时）(&B)\n关机或睡眠时也充电，使用电池时也充电。",
        "IDC_LBL_NO_AC_DESC": "计算机未接通电源时，只有选择最后一项才会为 USB 设备充电。此时充电会消耗"
                              "计算机的电池电量，缩短电池使用时间。",
        "IDC_BUTTON_CHANGE": "更改(&C)",
        "IDCANCEL": "关闭",
        "IDM_ABOUT": "关于 Powerkeep(&A)...",
        "STR_MSG_VERSION": "Powerkeep 版本",
        "STR_MSG_TITLE": "USB 充电设置",
        "STR_MSG_FINISH_CHANGESETTING": "已应用 USB 充电设置。",
        "STR_MSG_ERR_POWERKEEP": "无法使用 USB 充电驱动程序，设置未更改。\n驱动程序可能缺失、已损坏或"
                                 "版本过旧。请安装适用于此计算机的最新驱动程序，然后重试。",
        "STR_MSG_NEED_ADMIN": "需要管理员权限才能更改 USB 充电设置。\n请使用管理员帐户登录，然后重试。",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "此计算机不支持 USB 充电。",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep 已在运行，因此未做任何更改。请稍后重试。",
        "STR_MSG_NEED_USER": "USB 充电设置对话框需要已登录的用户。若要在不使用该对话框的情况下更改设置，请使用 /d、/e 或 /b 启动程序。",
        "STR_MSG_NO_BATTERY_CHOICE": "此计算机不支持使用电池时进行 USB 充电，因此设置未更改。",
        "STR_MSG_NO_MEMORY": "Powerkeep 内存不足，在完成之前已停止。请稍后重试。",
        "STR_MSG_BLOCKED": "另一个既不是 SYSTEM 也不是管理员的帐户持有或阻止了 Powerkeep 的单实例锁，因此未做任何更改。该帐户的 SID 位于事件详细信息中。",
        "STR_MSG_ALREADY_IN_FORCE": "USB 充电设置已经生效，因此未做任何更改。",
        "STR_MSG_NOT_WRITTEN": "已读取 USB 充电设置，但无法将其写入标准输出。该设置（按 /q 写出的形式）位于事件详细信息中。",
    },
    "local": ["USB 充电设置.lnk", "卸载 Powerkeep.lnk"],
}

CATALOGUES["ChineseTraditional"] = {
    "name": "繁體中文",
    "main": {
        "IDD_MAINDLG": "USB 充電設定",
        "IDC_LBL_DESC": "即使電腦已關機或處於睡眠狀態，USB 充電功能仍可透過下方的 USB 連接埠為裝置充電。"
                        "這可能會耗盡電池電量。",
        "IDC_LBL_PORTHEAD": "\u25cf",
        "IDC_LBL_PORT": "有此標誌的 USB 連接埠",
        "IDC_RADIO_DISABLE": "關閉(&F)\n僅在電腦開機時為 USB 裝置充電。",
        "IDC_RADIO_ENABLE": "開啟(&N)\n電腦關機或睡眠時也會為 USB 裝置充電。",
        "IDC_RADIO_ENABLE_ONLY_AC": "開啟（僅限接上電源時）(&A)\n關機或睡眠時也會充電，但僅限接上電源時。",
        "IDC_RADIO_ENABLE_AC_BATT": "開啟（接上電源或使用電池時）(&B)\n關機或睡眠時也會充電，使用電池時也會充電。",
        "IDC_LBL_NO_AC_DESC": "電腦未接上電源時，只有選擇最後一個選項才會為 USB 裝置充電。此時充電會消耗"
                              "電腦的電池電量，縮短電池使用時間。",
        "IDC_BUTTON_CHANGE": "變更(&C)",
        "IDCANCEL": "關閉",
        "IDM_ABOUT": "關於 Powerkeep(&A)...",
        "STR_MSG_VERSION": "Powerkeep 版本",
        "STR_MSG_TITLE": "USB 充電設定",
        "STR_MSG_FINISH_CHANGESETTING": "已套用 USB 充電設定。",
        "STR_MSG_ERR_POWERKEEP": "無法使用 USB 充電驅動程式，設定未變更。\n驅動程式可能遺失、損毀或版本"
                                 "過舊。請安裝適用於這部電腦的最新驅動程式，然後再試一次。",
        "STR_MSG_NEED_ADMIN": "需要系統管理員權限才能變更 USB 充電設定。\n請使用系統管理員帳戶登入，"
                              "然後再試一次。",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "這部電腦不支援 USB 充電。",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep 已在執行中，因此未做任何變更。請稍後再試一次。",
        "STR_MSG_NEED_USER": "USB 充電設定對話方塊需要已登入的使用者。若要在不使用對話方塊的情況下變更設定，請使用 /d、/e 或 /b 啟動程式。",
        "STR_MSG_NO_BATTERY_CHOICE": "這部電腦不支援使用電池時進行 USB 充電，因此設定未變更。",
        "STR_MSG_NO_MEMORY": "Powerkeep 記憶體不足，在完成之前已停止。請稍後再試一次。",
        "STR_MSG_BLOCKED": "另一個既非 SYSTEM 也非系統管理員的帳戶持有或封鎖了 Powerkeep 的單一執行個體鎖定，因此未做任何變更。該帳戶的 SID 列於事件詳細資料中。",
        "STR_MSG_ALREADY_IN_FORCE": "USB 充電設定已經生效，因此未做任何變更。",
        "STR_MSG_NOT_WRITTEN": "已讀取 USB 充電設定，但無法將其寫入標準輸出。該設定（依 /q 寫出的形式）列於事件詳細資料中。",
    },
    "local": ["USB 充電設定.lnk", "解除安裝 Powerkeep.lnk"],
}

CATALOGUES["Korean"] = {
    "name": "한국어",
    "main": {
        "IDD_MAINDLG": "USB 충전 설정",
        "IDC_LBL_DESC": "USB 충전을 사용하면 컴퓨터가 꺼져 있거나 절전 모드일 때도 아래 USB 포트로 "
                        "장치를 충전할 수 있습니다. 배터리가 소모될 수 있습니다.",
        "IDC_LBL_PORTHEAD": "\u25cf",
        "IDC_LBL_PORT": "이 기호가 표시된 USB 포트",
        "IDC_RADIO_DISABLE": "끄기(&F)\nUSB 장치는 컴퓨터가 켜져 있을 때만 충전됩니다.",
        "IDC_RADIO_ENABLE": "켜기(&N)\n컴퓨터가 꺼져 있거나 절전 모드일 때도 USB 장치를 충전합니다.",
        "IDC_RADIO_ENABLE_ONLY_AC": "켜기 (전원 연결 시에만)(&A)\n"
                                    "꺼져 있거나 절전 모드일 때도 전원이 연결되어 있으면 충전합니다.",
        "IDC_RADIO_ENABLE_AC_BATT": "켜기 (전원 연결 또는 배터리 사용 시)(&B)\n"
                                    "꺼져 있거나 절전 모드일 때도 배터리 사용 중을 포함해 충전합니다.",
        "IDC_LBL_NO_AC_DESC": "컴퓨터에 전원이 연결되어 있지 않으면 마지막 옵션을 선택한 경우에만 USB "
                              "장치가 충전됩니다. 이때는 컴퓨터 배터리를 사용하므로 배터리 사용 시간이 "
                              "줄어듭니다.",
        "IDC_BUTTON_CHANGE": "변경(&C)",
        "IDCANCEL": "닫기",
        "IDM_ABOUT": "Powerkeep 정보(&A)...",
        "STR_MSG_VERSION": "Powerkeep 버전",
        "STR_MSG_TITLE": "USB 충전 설정",
        "STR_MSG_FINISH_CHANGESETTING": "USB 충전 설정을 적용했습니다.",
        "STR_MSG_ERR_POWERKEEP": "USB 충전 드라이버를 사용할 수 없어 설정을 변경하지 못했습니다.\n"
                                 "드라이버가 없거나 손상되었거나 오래되었을 수 있습니다. 이 컴퓨터에 "
                                 "맞는 최신 드라이버를 설치한 후 다시 시도하십시오.",
        "STR_MSG_NEED_ADMIN": "USB 충전 설정을 변경하려면 관리자 권한이 필요합니다.\n"
                              "관리자 계정으로 로그온한 후 다시 시도하십시오.",
        "STR_MSG_NOT_SUPPORT_POWERKEEP": "이 컴퓨터는 USB 충전을 지원하지 않습니다.",
        "STR_MSG_ALREADY_RUNNING": "Powerkeep가 이미 실행 중이어서 아무것도 변경하지 않았습니다. 나중에 다시 시도하십시오.",
        "STR_MSG_NEED_USER": "USB 충전 설정 대화 상자를 사용하려면 로그인한 사용자가 필요합니다. 대화 상자 없이 설정을 변경하려면 /d, /e 또는 "
                             "/b를 사용하여 프로그램을 시작하십시오.",
        "STR_MSG_NO_BATTERY_CHOICE": "이 컴퓨터는 배터리 사용 시 USB 충전을 지원하지 않으므로 설정을 변경하지 않았습니다.",
        "STR_MSG_NO_MEMORY": "Powerkeep의 메모리가 부족하여 작업을 마치기 전에 중지되었습니다. 나중에 다시 시도하십시오.",
        "STR_MSG_BLOCKED": "SYSTEM도 관리자도 아닌 다른 계정이 Powerkeep의 단일 인스턴스 잠금을 보유하거나 차단하고 있어 아무것도 변경하지 않았습니다. 해당 계정의 SID는 이벤트 세부 정보에 있습니다.",
        "STR_MSG_ALREADY_IN_FORCE": "USB 충전 설정이 이미 적용되어 있어 아무것도 변경하지 않았습니다.",
        "STR_MSG_NOT_WRITTEN": "USB 충전 설정을 읽었지만 표준 출력에 쓸 수 없었습니다. /q가 쓰는 형식의 설정 값은 이벤트 세부 정보에 있습니다.",
    },
    "local": ["USB 충전 설정.lnk", "Powerkeep 제거.lnk"],
}


def escape(text):
    return text.replace("\n", "\\r\\n")


def catalogue_text(folder):
    cat = CATALOGUES[folder]
    main = cat["main"]
    missing = [k for k in MAIN_KEYS if not main.get(k)]
    extra = [k for k in main if k not in MAIN_KEYS]
    if missing or extra or len(cat["local"]) != len(BASE_NAMES):
        sys.exit(f"{folder}: missing {missing}, unknown {extra}, or wrong number of Start-menu names")
    lines = [f"; Powerkeep: {cat['name']}", "", "[MAIN]"]
    lines += [f"{k}={escape(main[k])}" for k in MAIN_KEYS]
    lines += ["", "[SMLocalize]", f"AppName={APP_NAME}"]
    for n, (base, local) in enumerate(zip(BASE_NAMES, cat["local"])):
        lines += [f"BaseName{n}={base}", f"LocalName{n}={local}"]
    return lines


def map_text():
    lines = ["; Language identifier (\"0x%04x\") to catalogue folder", "", "[Folder]"]
    for folder, ids in FOLDER_LANGIDS.items():
        lines.append(f"; {folder}")
        lines += [f"0x{i:04x}={folder}" for i in ids]
    lines += ["", "Default=English"]
    return lines


def encode(lines):
    return b"\xff\xfe" + "".join(line + "\r\n" for line in lines).encode("utf-16-le")


def outputs():
    files = {os.path.join(LANG, "Language.ini"): encode(map_text())}
    for folder in FOLDER_LANGIDS:
        files[os.path.join(LANG, folder, "PWKMSG.ini")] = encode(catalogue_text(folder))
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, data in outputs().items():
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if check and stale:
        print("out of date: " + " ".join(stale))
        return 1
    for path in stale:
        print("wrote " + path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
