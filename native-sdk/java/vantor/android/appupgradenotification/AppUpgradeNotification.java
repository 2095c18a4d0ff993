package vantor.android.appupgradenotification;

import vantor.android.service.ClientService;

/** A newer version of the app is out. */
public final class AppUpgradeNotification {
    private final String text;
    private final boolean critical;

    public AppUpgradeNotification(String text, boolean critical) {
        this.text = text;
        this.critical = critical;
    }

    public String getText() { return text; }
    public boolean isCritical() { return critical; }
    public void gotoAppStore() { ClientService.get().openAppStore(); }

    @Override
    public String toString() { return "AppUpgradeNotification{" + text + (critical ? ", critical}" : "}"); }
}
