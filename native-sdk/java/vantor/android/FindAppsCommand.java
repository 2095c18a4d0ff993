package vantor.android;

import java.util.ArrayList;
import java.util.List;

import vantor.android.service.Services;

/** Finds the configured apps with the given ids (every configured app for an empty list). */
public final class FindAppsCommand extends Command<FindAppsCommand> {
    private final List<String> appIds;

    public FindAppsCommand(List<String> appIds) {
        this.appIds = new ArrayList<>(appIds);
    }

    public List<String> getAppIds() { return new ArrayList<>(appIds); }

    @Override
    public void execute() { Services.execute(this); }

    @Override
    public String toString() { return "FindAppsCommand" + appIds; }
}
