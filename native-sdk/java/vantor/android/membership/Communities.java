package vantor.android.membership;

import java.util.List;

/** Creating communities and finding them by id. */
public final class Communities {
    private Communities() {}

    public static CreateCommunityCommand create(CommunityProfile profile, List<Object> members) {
        return new CreateCommunityCommand(profile, members);
    }

    public static FindCommunitiesCommand find(List<String> communityIds) { return new FindCommunitiesCommand(communityIds); }
}
